#pragma once

#include <QPointer>
#include <QWidget>

#include "config_app/dialogs/config_dialogs.h"
#include "config_app/dialogs/dialog_hook_services.h"

namespace zor {

// The dialogs as real modal windows centred on `owner` (the main window).
class QtConfigDialogs final : public IConfigDialogs {
public:
    // `mainThread` and `presenter` must outlive this object; `owner` may be null.
    QtConfigDialogs(QWidget* owner, IMainThreadInvoker& mainThread, IMessagePresenter& presenter,
                    HookLibraryLocation hookLibrary = DefaultHookLibraryLocation());

    [[nodiscard]] int ShowSingleKeyDialog(TSINGLEKEYINFO& key) override;
    [[nodiscard]] int ShowComboKeyDialog(TCOMBOKEYINFO& combo) override;
    [[nodiscard]] int ShowFireKeyDialog(TFIREKEYINFO& fire) override;
    [[nodiscard]] int ShowCreateMacroDialog(std::string& name,
                                            const std::string& macroPath) override;
    int ShowMessageDialog(const QString& title, const QString& text) override;
    int ShowMessageDialog2(const QString& title, const QString& text,
                           const QString& text2) override;

private:
    QPointer<QWidget> owner_;
    DialogHookServices hook_;
};

}  // namespace zor
