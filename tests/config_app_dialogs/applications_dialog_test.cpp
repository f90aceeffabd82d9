// The APPLICATIONS window in this process: the rules file it shows and changes, the open windows
// it offers, what it tells, and its look in English, Chinese and German.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config_app/dialogs/tfrm_applications.h"
#include "platform/peer_messages.h"
#include "tests/config_app_dialogs/dialog_test_support.h"
#include "tests/support/text_fit.h"
#include "ui/translation.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

// Answers with whatever its two public fields hold, so a test sets the desktop up by changing them
// before it creates the dialog.
class FixedOpenWindows final : public IOpenWindows {
public:
    std::vector<ActiveWindow> List() override { return windows; }
    bool FrontWindowKnown() override { return frontKnown; }
    std::vector<ActiveWindow> windows;
    bool frontKnown = true;
};

// Stands in for the program that is told about changed rules. It finds and reaches every peer, so
// a test sees how often the dialog tells of a change, not how it copes with a silent peer.
class CountingMonitor final : public IPeerMessenger {
public:
    bool FindPeerWindow(const std::string&) override { return true; }
    std::optional<std::intptr_t> SendPeerMessage(const std::string&, std::uint32_t msg,
                                                 std::uintptr_t, std::intptr_t) override {
        // Other messages get the same answer but do not count, so `told` is the number of rule
        // changes announced.
        if (msg == MSG_APP_RULES_CHANGED) ++told;
        return 0;
    }
    bool PostPeerMessage(const std::string& c, std::uint32_t msg, std::uintptr_t w,
                         std::intptr_t l) override {
        // A post goes through the send, so a notice adds to the same count whichever of the two
        // ways the dialog uses. The result is true because the send returns a value, even though
        // that value is 0.
        return SendPeerMessage(c, msg, w, l).has_value();
    }
    bool ActivatePeer(const std::string&) override { return true; }
    int told = 0;
};

// A combo box is named after its current text, as screen readers expect; its caption is in
// its description.
QString AccessibleCaption(QObject* object) {
    // A null object, or one without an accessible interface, gives an empty caption, which then
    // fails the comparison in the test instead of crashing it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (accessible == nullptr) return {};
    return accessible->text(qobject_cast<QComboBox*>(object) != nullptr ? QAccessible::Description
                                                                        : QAccessible::Name);
}

class ApplicationsDialogTest : public DialogTest {
protected:
    // The three windows tell less and less: the first has an EXE name, a class and a title, the
    // second has no EXE name, the third has nothing but a title. Their rows in the combo box are
    // one higher than their places here, because the prompt takes row 0.
    ApplicationsDialogTest() {
        windows.windows = {{"firefox", "firefox", "Navigator", "Mozilla Firefox"},
                           {"", "Steam", "steam", "Steam"},
                           {"", "", "", "Untitled game"}};
    }
    // Runs after a failed assertion too, so a language chosen in one test does not stay current
    // for the next.
    ~ApplicationsDialogTest() override { DropCurrentDictionary(); }

    // The first path is the one RulesFile() returns, so the helpers below write what the dialog
    // reads and read what it stores. Everything lies under the temporary home.
    [[nodiscard]] ApplicationsDialogServices Services(
        FollowedWindows followed = FollowedWindows::All) {
        return {windows,
                monitor,
                {home.ConfigHome() / "zor" / "applications.conf",
                 home.ConfigHome() / "zor" / "registry"},
                followed};
    }
    void WriteRules(const std::string& text) const {
        fs::create_directories(RulesFile().parent_path());
        // The old contents are replaced. The stream is a temporary that closes at the end of the
        // statement, so the text is in the file before a dialog is created.
        std::ofstream(RulesFile()) << text;
    }
    [[nodiscard]] fs::path RulesFile() const {
        return home.ConfigHome() / "zor" / "applications.conf";
    }
    // The raw text, with the comments and broken lines that the parsed rules from StoredRules() do
    // not show.
    [[nodiscard]] std::string RulesText() const {
        std::ifstream in(RulesFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    [[nodiscard]] AppRules StoredRules() const { return LoadAppRules(RulesFile()).rules; }
    static QStringList Rows(const TFrmApplications& dialog) {
        QStringList rows;
        for (int i = 0; i < dialog.ListRules()->count(); ++i) {
            rows << dialog.ListRules()->item(i)->text();
        }
        return rows;
    }
    // Setting the index from code does not make Qt emit `activated`, so the signal is sent by hand
    // after the index has changed. Without it, a dialog that listens for a user's choice would not
    // react.
    static void Choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);  // what a user's choice sends
    }

    FixedOpenWindows windows;
    CountingMonitor monitor;
};

TEST_F(ApplicationsDialogTest, ShowsTheFileAsItIsWhenOpenedWithItsBrokenLines) {
    WriteRules("following on\nexe PROFILE2 firefox\nexe PROFILE9 game\ntitle PROFILE4 Doom\n");
    const TFrmApplications dialog(&owner, Services());

    EXPECT_TRUE(dialog.CheckFollow()->isChecked());
    EXPECT_EQ(Rows(dialog), (QStringList{"firefox · EXE · PROFILE2", "Doom · TITLE · PROFILE4"}));
    // The number is that of the broken line in the file: PROFILE9 stands in the third line. That
    // line gets no row, while the good line after it is still read.
    EXPECT_TRUE(dialog.LabelProblems()->text().endsWith(QStringLiteral(": 3")))
        << dialog.LabelProblems()->text().toStdString();
    // The open windows are offered after the prompt, named by program and title; those that
    // cannot be matched by EXE say so.
    ASSERT_EQ(dialog.ComboOpenWindows()->count(), 4);
    EXPECT_EQ(dialog.ComboOpenWindows()->itemText(1), QStringLiteral("firefox — Mozilla Firefox"));
    EXPECT_EQ(dialog.ComboOpenWindows()->itemText(2), QStringLiteral("Steam — Steam (NO EXE)"));
    EXPECT_EQ(dialog.ComboOpenWindows()->itemText(3), QStringLiteral("Untitled game (NO EXE)"));
    EXPECT_EQ(monitor.told, 0) << "opening changes nothing";
}

// Where no window manager tells the window in front, nothing switches: the window says why.
TEST_F(ApplicationsDialogTest, SaysWhatThisDesktopLetsBeFollowed) {
    struct Case {
        FollowedWindows desktop;
        bool frontKnown;
        const char* says;
    };
    // The second and third cases expect the same words, since a front window that is not known
    // matters more than which windows could be followed. The last case also has frontKnown false
    // but expects its own text, so a desktop of kind None takes precedence over that.
    const Case cases[] = {
        {FollowedWindows::All, true,
         "THE WINDOWS OF ALL APPLICATIONS ARE FOLLOWED ON THIS DESKTOP."},
        {FollowedWindows::All, false,
         "THE WINDOW IN FRONT CANNOT BE KNOWN HERE: NO WINDOW MANAGER TELLS IT. THE RULES ARE KEPT "
         "BUT SWITCH NOTHING."},
        {FollowedWindows::X11Only, false,
         "THE WINDOW IN FRONT CANNOT BE KNOWN HERE: NO WINDOW MANAGER TELLS IT. THE RULES ARE KEPT "
         "BUT SWITCH NOTHING."},
        {FollowedWindows::None, false,
         "THIS DESKTOP DOES NOT TELL WHICH WINDOW IS IN FRONT: THE RULES ARE KEPT BUT SWITCH "
         "NOTHING."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Set before the dialog is created, so that it already holds when the dialog makes up its
        // text.
        windows.frontKnown = c.frontKnown;
        const TFrmApplications dialog(&owner, Services(c.desktop));
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("LabelDesktop"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), Translate(QString::fromUtf8(c.says)));
    }
}

// A chosen window fills in what the chosen way of matching looks at; a window that does not
// tell that is matched by what it does tell.
TEST_F(ApplicationsDialogTest, AChosenOpenWindowFillsInTheNameForTheWayOfMatching) {
    struct Case {
        int window;  // in the combo box, after the prompt
        MatchBy by;  // chosen before the window
        MatchBy then;
        const char* name;
    };
    // Window 1 tells all three, so the chosen way stays. Window 2 has no EXE name, so EXE gives
    // way to its class, "Steam". Window 3 has neither EXE name nor class, so the title is left.
    const Case cases[] = {
        {1, MatchBy::Exe, MatchBy::Exe, "firefox"},
        {1, MatchBy::Class, MatchBy::Class, "firefox"},
        {1, MatchBy::Title, MatchBy::Title, "Mozilla Firefox"},
        {2, MatchBy::Exe, MatchBy::Class, "Steam"},
        {3, MatchBy::Exe, MatchBy::Title, "Untitled game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const TFrmApplications dialog(&owner, Services());
        // The row is looked up by the value stored with it, so the test does not depend on the
        // order of the ways in the box.
        dialog.ComboBy()->setCurrentIndex(dialog.ComboBy()->findData(static_cast<int>(c.by)));
        Choose(dialog.ComboOpenWindows(), c.window);
        EXPECT_EQ(dialog.ComboBy()->currentData().toInt(), static_cast<int>(c.then));
        EXPECT_EQ(dialog.EditApplication()->text().toStdString(), c.name);
    }
    // Changing the way afterwards follows the chosen window.
    const TFrmApplications dialog(&owner, Services());
    Choose(dialog.ComboOpenWindows(), 1);
    // No window is chosen again here: the name must change from the EXE name to the title through
    // the change of the way alone.
    dialog.ComboBy()->setCurrentIndex(dialog.ComboBy()->findData(static_cast<int>(MatchBy::Title)));
    EXPECT_EQ(dialog.EditApplication()->text(), QStringLiteral("Mozilla Firefox"));
}

// Any X client sets its own title: a line break in it must not become a line of the rules file.
TEST_F(ApplicationsDialogTest, ALineBreakInAWindowTitleAddsOneRuleAndNoOther) {
    // Written out unchanged, this title would add a line that turns following off and another that
    // makes a rule for bash.
    windows.windows = {{"", "", "", "Doom\nfollowing off\r\nexe PROFILE5 bash"}};
    WriteRules("following on\n");
    const TFrmApplications dialog(&owner, Services());
    Choose(dialog.ComboOpenWindows(), 1);
    dialog.ComboProfile()->setCurrentIndex(1);
    dialog.BtnAdd()->click();

    const ParsedAppRules stored = LoadAppRules(RulesFile());
    // Just the part before the first break is kept. Row 1 of the profile box is stored as 1, which
    // the file writes as PROFILE2.
    EXPECT_EQ(stored.rules, (AppRules{true, {{MatchBy::Title, "Doom", 1}}})) << RulesText();
    // No problems means that the rest of the title did not reach the file as an unreadable line
    // either.
    EXPECT_TRUE(stored.problems.empty()) << RulesText();

    // A name typed or pasted with a line break is refused the same way.
    dialog.EditApplication()->setText(QStringLiteral("Quake\nexe PROFILE5 sh"));
    dialog.BtnAdd()->click();
    EXPECT_EQ(LoadAppRules(RulesFile()).rules, stored.rules) << RulesText();
}

TEST_F(ApplicationsDialogTest, AddRemoveAndTheSwitchAreStoredAtOnceAndTold) {
    // There is no "following" line here, and following then counts as off. The PROFILE9 line
    // cannot be read as a rule but must outlive every change below.
    WriteRules("# mine\nexe PROFILE9 game\n");
    const TFrmApplications dialog(&owner, Services());
    EXPECT_FALSE(dialog.CheckFollow()->isChecked());

    Choose(dialog.ComboOpenWindows(), 1);
    dialog.ComboProfile()->setCurrentIndex(2);
    dialog.BtnAdd()->click();
    EXPECT_EQ(StoredRules(), (AppRules{true, {{MatchBy::Exe, "firefox", 2}}}))
        << "the first rule switches following on";
    EXPECT_TRUE(dialog.CheckFollow()->isChecked());
    // The new rule and the switch it turns on are one change, so they are told once.
    EXPECT_EQ(monitor.told, 1);
    EXPECT_TRUE(dialog.EditApplication()->text().isEmpty()) << "ready for the next one";

    // Another program adds one meanwhile: the next change keeps it and shows it.
    { std::ofstream(RulesFile(), std::ios::app) << "class PROFILE5 Steam\n"; }
    // The spaces around the name must be gone from the stored rule, as the row "Doom · TITLE ·
    // PROFILE4" shows.
    dialog.EditApplication()->setText(QStringLiteral("  Doom  "));
    dialog.ComboBy()->setCurrentIndex(dialog.ComboBy()->findData(static_cast<int>(MatchBy::Title)));
    dialog.ComboProfile()->setCurrentIndex(3);
    dialog.BtnAdd()->click();
    // Steam comes before Doom because the file is read again before the new rule is put at its
    // end. The rows count profiles from one: the stored 2 is shown as PROFILE3.
    EXPECT_EQ(Rows(dialog), (QStringList{"firefox · EXE · PROFILE3", "Steam · CLASS · PROFILE5",
                                         "Doom · TITLE · PROFILE4"}));
    EXPECT_EQ(dialog.ListRules()->currentRow(), 2) << "the new rule is selected";

    dialog.ListRules()->setCurrentRow(1);
    dialog.BtnRemove()->click();
    // Removing row 1 takes out the rule that the other program added, and its neighbours keep
    // their order and profiles.
    EXPECT_EQ(StoredRules(),
              (AppRules{true, {{MatchBy::Exe, "firefox", 2}, {MatchBy::Title, "Doom", 3}}}));

    dialog.CheckFollow()->click();
    EXPECT_FALSE(StoredRules().following);
    // Two rules added, one removed and one click on the switch make four; the line appended from
    // outside is not announced by this dialog.
    EXPECT_EQ(monitor.told, 4);
    EXPECT_NE(RulesText().find("exe PROFILE9 game"), std::string::npos) << "the broken line stays";
}

TEST_F(ApplicationsDialogTest, WhatCannotBeDoneIsToldInTheWindowAndChangesNothing) {
    WriteRules("following on\nexe PROFILE1 a\n");
    const TFrmApplications dialog(&owner, Services());
    const std::string before = RulesText();

    dialog.BtnAdd()->click();  // no name
    EXPECT_EQ(dialog.LabelStatus()->text(),
              Translate(QStringLiteral("CHOOSE AN OPEN WINDOW OR TYPE A NAME.")));
    // Without a selection, REMOVE must not fall back on a row of its own choosing.
    dialog.ListRules()->clearSelection();
    dialog.BtnRemove()->click();  // nothing selected
    EXPECT_EQ(dialog.LabelStatus()->text(),
              Translate(QStringLiteral("CHOOSE THE RULE TO REMOVE IN THE LIST.")));
    EXPECT_EQ(RulesText(), before);
    EXPECT_EQ(monitor.told, 0);

    // The settings folder cannot be made: the lock fails, the window says so and stays.
    ApplicationsDialogServices blocked = Services();
    std::ofstream(home.Home() / "file") << "x";
    // A folder cannot be made below a regular file, whatever rights the test runs with, so taking
    // the lock fails dependably.
    blocked.place.lockFolder = home.Home() / "file" / "below";
    const TFrmApplications stuck(&owner, blocked);
    stuck.EditApplication()->setText(QStringLiteral("b"));
    stuck.BtnAdd()->click();
    // Only the start is compared, because the reason for the failure follows the colon.
    EXPECT_TRUE(stuck.LabelStatus()->text().startsWith(
        Translate(QStringLiteral("THE RULES COULD NOT BE READ OR STORED:"))))
        << stuck.LabelStatus()->text().toStdString();
    // Reading still worked without the lock. The box has to be checked at this point, or the next
    // click would test switching on instead of off.
    ASSERT_TRUE(stuck.CheckFollow()->isChecked());
    // The click itself clears the box before the store fails, so the dialog has to set it back.
    stuck.CheckFollow()->click();
    EXPECT_TRUE(stuck.CheckFollow()->isChecked()) << "the box shows what the file still says";
    EXPECT_EQ(RulesText(), before);
}

TEST_F(ApplicationsDialogTest, TextsFitEveryControlIsNamedAndPicturesAreKept) {
    // The list gets a title too long for its row, and the broken last line gives the label for
    // problems something to show, so both take part in the checks of the look.
    WriteRules(
        "following on\nexe PROFILE2 firefox\nclass PROFILE5 steam\n"
        "title PROFILE4 A very long window title that the row has to cut short in the list\n"
        "exe PROFILE9 game\n");
    const FollowedWindows desktops[] = {FollowedWindows::All, FollowedWindows::X11Only,
                                        FollowedWindows::None, FollowedWindows::NoWindowManager};
    struct Named {
        const char* objectName;
        const char* english;
    };
    // The English texts are translated when they are compared, so one table serves all three
    // languages.
    const Named named[] = {{"CheckFollow", "FOLLOW THE APPLICATION IN FRONT"},
                           {"ListRules", "RULES"},
                           {"BtnRemove", "REMOVE"},
                           {"ComboOpenWindows", "OPEN WINDOWS:"},
                           {"EditApplication", "APPLICATION:"},
                           {"ComboBy", "MATCHED BY:"},
                           {"ComboProfile", "PROFILE:"},
                           {"BtnAdd", "ADD"},
                           {"BtnOK", "CLOSE"}};
    for (const QString& language :
         {QStringLiteral("0409"), QStringLiteral("0804"), QStringLiteral("0407")}) {
        UseLanguage(language);
        for (const FollowedWindows desktop : desktops) {
            SCOPED_TRACE(language.toStdString() + " desktop " +
                         std::to_string(static_cast<int>(desktop)));
            // The window finds out itself that no window manager tells the window in front.
            windows.frontKnown = desktop != FollowedWindows::NoWindowManager;
            // NoWindowManager is not handed over: the dialog is given All and has to conclude the
            // rest from frontKnown being false. The other three kinds are passed as they are.
            TFrmApplications dialog(&owner,
                                    Services(windows.frontKnown ? desktop : FollowedWindows::All));
            // The overlap check skips children that are not visible, so in a window that is not
            // shown it would compare nothing and pass.
            dialog.show();
            // The longest texts the window tells.
            dialog.BtnRemove()->click();
            // Checked after each click, because the next click can replace the status text.
            EXPECT_TRUE(CutTexts(dialog).empty()) << ::testing::PrintToString(CutTexts(dialog));
            dialog.BtnAdd()->click();
            EXPECT_TRUE(CutTexts(dialog).empty()) << ::testing::PrintToString(CutTexts(dialog));
            EXPECT_EQ(AccessibleCaption(&dialog), Translate(QStringLiteral("APPLICATIONS")));
            for (const Named& control : named) {
                auto* widget = dialog.findChild<QWidget*>(control.objectName);
                ASSERT_NE(widget, nullptr) << control.objectName;
                EXPECT_EQ(AccessibleCaption(widget), Translate(QString::fromUtf8(control.english)))
                    << control.objectName;
            }
            ExpectNoOverlap(dialog);
            // One picture for each language is enough. Row 1 is selected first, so that the
            // picture also shows a selected rule.
            if (desktop == FollowedWindows::X11Only) {
                dialog.ListRules()->setCurrentRow(1);
                const QString picture =
                    QStringLiteral(ZOR_TEST_OUTPUT_DIR "/TFrmApplications-%1.png").arg(language);
                EXPECT_TRUE(dialog.grab().save(picture)) << picture.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace zor::test
