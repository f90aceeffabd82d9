#pragma once

#include <QString>
#include <string>

#include "config_app/dialogs/dialog_hook_services.h"
#include "config_app/dialogs/tfrm_applications.h"
#include "profile/profile_records.h"

class QWidget;

namespace zor {

// Each opens its window modally, centred on `owner` (the screen without one), and returns
// kModalOk or kModalCancel. The record, or name, is copied back on kModalOk only, so a cancelled
// window leaves the caller's record as it was. Should `owner` go away while the window is open,
// the result is kModalCancel.

[[nodiscard]] int ShowSingleKeyDialog(QWidget* owner, const DialogHookServices& hook,
                                      TSINGLEKEYINFO& key);
[[nodiscard]] int ShowComboKeyDialog(QWidget* owner, const DialogHookServices& hook,
                                     TCOMBOKEYINFO& combo);
[[nodiscard]] int ShowFireKeyDialog(QWidget* owner, TFIREKEYINFO& fire);
// `name` (UTF-8) receives at most 50 UTF-16 units of the typed name.
[[nodiscard]] int ShowCreateMacroDialog(QWidget* owner, std::string& name,
                                        const std::string& macroPath);
int ShowMessageDialog(QWidget* owner, const QString& title, const QString& text);
int ShowMessageDialog2(QWidget* owner, const QString& title, const QString& text,
                       const QString& text2);
// The rules of a profile per application; each change is stored while the window is open.
void ShowApplicationsDialog(QWidget* owner, const ApplicationsDialogServices& services);

}  // namespace zor
