#pragma once

#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config_app/macro_manager/show_macro_manager.h"
#include "config_app/macro_manager/tfrm_macro.h"
#include "macro/tui_macro_set_class.h"
#include "tests/config_app_dialogs/dialog_test_support.h"

class QListWidget;

namespace zor::test {

// The name and question windows answered from a script; what they were asked is kept.
class ScriptedDialogs final : public IConfigDialogs {
public:
    [[nodiscard]] int ShowSingleKeyDialog(TSINGLEKEYINFO& key) override;
    [[nodiscard]] int ShowComboKeyDialog(TCOMBOKEYINFO& combo) override;
    [[nodiscard]] int ShowFireKeyDialog(TFIREKEYINFO& fire) override;
    [[nodiscard]] int ShowCreateMacroDialog(std::string& name,
                                            const std::string& macroPath) override;
    int ShowMessageDialog(const QString& title, const QString& text) override;
    int ShowMessageDialog2(const QString& title, const QString& text,
                           const QString& text2) override;

    std::deque<std::string> names;  // typed names, each answered with OK; none: CANCEL
    std::deque<int> answers;        // answers to questions; none: OK
    int namesAsked = 0;
    std::vector<std::pair<QString, QString>> messages;  // title and text
};

// The macro manager over a database in a temporary home, opened as the main window opens it.
class MacroManagerTest : public DialogTest {
protected:
    MacroManagerTest();

    // Shows the manager and runs `use` inside its loop; returns the modal result.
    int Open(const std::function<void(TFrmMacro&)>& use);

    [[nodiscard]] std::vector<char> DatabaseBytes() const;
    [[nodiscard]] const TMACROKEYINFO* Macro(std::u16string_view name);

    std::filesystem::path databaseFile;
    TuiMacroSetClass sets;
    ScriptedDialogs scripted;
    MacroManagerServices services;
    std::u16string macroName;
    bool updated = true;
};

void Click(QWidget& window, const char* control);
[[nodiscard]] bool Enabled(QWidget& window, const char* control);
[[nodiscard]] QStringList Rows(QWidget& window, const char* list);
// A key as the desktop delivers it, at `time` milliseconds.
void SendKey(QWidget& window, Qt::Key key, bool press, quint64 time);

}  // namespace zor::test
