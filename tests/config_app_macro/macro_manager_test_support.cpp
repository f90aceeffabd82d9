#include "tests/config_app_macro/macro_manager_test_support.h"

#include <QtTest/qtestspontaneevent.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <fstream>
#include <iterator>

#include "macro/default_macro_set.h"

namespace zor::test {

int ScriptedDialogs::ShowSingleKeyDialog(TSINGLEKEYINFO& /*key*/) {
    ADD_FAILURE() << "the macro manager opened the key window";
    return kModalCancel;
}

int ScriptedDialogs::ShowComboKeyDialog(TCOMBOKEYINFO& /*combo*/) {
    ADD_FAILURE() << "the macro manager opened the combination window";
    return kModalCancel;
}

int ScriptedDialogs::ShowFireKeyDialog(TFIREKEYINFO& /*fire*/) {
    ADD_FAILURE() << "the macro manager opened the fire window";
    return kModalCancel;
}

int ScriptedDialogs::ShowCreateMacroDialog(std::string& name, const std::string& /*macroPath*/) {
    ++namesAsked;
    if (names.empty()) return kModalCancel;
    name = names.front();
    names.pop_front();
    return kModalOk;
}

int ScriptedDialogs::ShowMessageDialog(const QString& title, const QString& text) {
    messages.emplace_back(title, text);
    if (answers.empty()) return kModalOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedDialogs::ShowMessageDialog2(const QString& title, const QString& text,
                                        const QString& /*text2*/) {
    return ShowMessageDialog(title, text);
}

MacroManagerTest::MacroManagerTest()
    : databaseFile(home.Home() / "MacroSet.MSDB"),
      services{{invoker, presenter, BuiltHookLibrary()}, scripted} {
    OpenDefaultMacroSet(sets, databaseFile.string());  // Macro1 and Macro2
}

int MacroManagerTest::Open(const std::function<void(TFrmMacro&)>& use) {
    return AnswerModal([&] { return ShowMacroManager(&owner, services, sets, macroName, updated); },
                       [&](QDialog& dialog) {
                           auto* window = dynamic_cast<TFrmMacro*>(&dialog);
                           if (window == nullptr) {
                               ADD_FAILURE() << "not the macro manager: "
                                             << dialog.objectName().toStdString();
                               dialog.done(kModalCancel);
                               return;
                           }
                           use(*window);
                           if (dialog.isVisible()) dialog.done(kModalCancel);
                       });
}

std::vector<char> MacroManagerTest::DatabaseBytes() const {
    std::ifstream file(databaseFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const TMACROKEYINFO* MacroManagerTest::Macro(std::u16string_view name) {
    const TuiMacroClass& macros = sets.CurrentMacroClass();
    const int index = macros.IndexOfMacroName(name);
    return index < 0 ? nullptr : &macros.MacroKeyInfoList()[static_cast<std::size_t>(index)];
}

void Click(QWidget& window, const char* control) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(control));
    ASSERT_NE(button, nullptr) << control;
    ASSERT_TRUE(button->isEnabled()) << control;
    button->click();
}

bool Enabled(QWidget& window, const char* control) {
    const auto* found = window.findChild<QWidget*>(QString::fromLatin1(control));
    return found != nullptr && found->isEnabled();
}

QStringList Rows(QWidget& window, const char* list) {
    QStringList rows;
    auto* found = window.findChild<QListWidget*>(QString::fromLatin1(list));
    if (found == nullptr) return {QStringLiteral("<no list>")};
    for (int i = 0; i < found->count(); ++i) rows << found->item(i)->text();
    return rows;
}

void SendKey(QWidget& window, Qt::Key key, bool press, quint64 time) {
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event);
}

}  // namespace zor::test
