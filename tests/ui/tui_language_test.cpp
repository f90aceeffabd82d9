/*
 * Tests translation from the dictionary lookup up to the component that switches a whole form. The
 * first group drives MakeDictionaryCurrent and Translate directly, the walk group lets SetLang
 * change the texts of a small form, the component group covers reading, saving and registration,
 * and the locale group checks identifiers and language names. Test data comes from TwoLanguages,
 * is turned into bytes by WriteLanguageFile and is read back with ReadLanguageData. Replacing a
 * dictionary first turns shown texts back into English keys and then translates them, which most
 * of the switching tests rely on.
 */
#include "ui/tui_language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/temp_env.h"
#include "ui/locale_table.h"
#include "ui/translation.h"

namespace zor {
namespace {

// Windows language identifiers as four hexadecimal digits; the locale test below ties 0407 to
// de_DE and 0804 to zh_CN.
const QString kGerman = QStringLiteral("0407");
const QString kChinese = QStringLiteral("0804");

// Lists in their sorted order, as the reader keeps them.
LanguageData TwoLanguages() {
    // The English sources come first, then one entry per language with "English=translation"
    // lines. German is entry 0 and Chinese entry 1, and tests that index the languages depend on
    // this order.
    return LanguageData{
        {QStringLiteral("Apply"), QStringLiteral("Cancel"), QStringLiteral("Options"),
         QStringLiteral("Save the changes"), QStringLiteral("Settings"), QStringLiteral("Sound")},
        {LanguageEntry{kGerman,
                       {QStringLiteral("Apply=Anwenden"), QStringLiteral("Cancel=Abbrechen"),
                        QStringLiteral("Options=Optionen"),
                        QStringLiteral("Save the changes=Änderungen speichern"),
                        QStringLiteral("Settings=Einstellungen"), QStringLiteral("Sound=Ton")}},
         LanguageEntry{kChinese,
                       {QStringLiteral("Apply=应用"), QStringLiteral("Cancel=取消"),
                        QStringLiteral("Options=选项"), QStringLiteral("Save the changes=保存更改"),
                        QStringLiteral("Settings=设置"), QStringLiteral("Sound=声音")}}}};
}

// The dictionary is process-wide: every test starts and ends in English.
class LanguageTest : public testing::Test {
protected:
    void SetUp() override { DropCurrentDictionary(); }
    void TearDown() override { DropCurrentDictionary(); }
};

using LanguageTranslate = LanguageTest;

TEST_F(LanguageTranslate, LooksUpKeysByCaseFirstOfDuplicatesWins) {
    // The lines are given unsorted on purpose. "Save=Zwei" stands first here, yet "Save=Eins" must
    // win because it sorts before it.
    MakeDictionaryCurrent({QStringLiteral("Save=Zwei"), QStringLiteral("Apply=Anwenden"),
                           QStringLiteral("Save=Eins"), QStringLiteral("Empty="),
                           QStringLiteral("a=b=c"), QStringLiteral("Lonely")});
    // A line is split at its first equals sign, so "a=b=c" makes the key "a" with the value "b=c",
    // and "a=b" is no key. An empty value, a line without an equals sign, a different letter case
    // or an unknown text all give the input back.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("Apply"), QStringLiteral("Anwenden")},
        {QStringLiteral("apply"), QStringLiteral("apply")},
        {QStringLiteral("APPLY"), QStringLiteral("APPLY")},
        {QStringLiteral("Save"), QStringLiteral("Eins")},
        {QStringLiteral("Empty"), QStringLiteral("Empty")},
        {QStringLiteral("a"), QStringLiteral("b=c")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {QStringLiteral("Lonely"), QStringLiteral("Lonely")},
        {QStringLiteral("Unknown"), QStringLiteral("Unknown")},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(Translate(c.text), c.expected) << c.text.toStdString();
}

TEST_F(LanguageTranslate, ReplacingADictionaryRunsListenersReverseThenNormal) {
    // Open and Unfold share one translation, which makes the way back from "Öffnen" ambiguous;
    // sorted order decides for Open.
    MakeDictionaryCurrent({QStringLiteral("Open=Öffnen"), QStringLiteral("Unfold=Öffnen"),
                           QStringLiteral("Apply=Anwenden")});
    QObject context;
    struct Seen {
        TranslateMode mode;
        QString open;
        QString apply;
    };
    std::vector<Seen> seen;
    // The listener is tied to the context object, which dies with the test body. TearDown drops
    // the dictionary after that, when the vector captured by reference no longer exists.
    OnDictionaryChanged(&context, [&seen] {
        seen.push_back(
            {CurrentTranslateMode(), Translate(QStringLiteral("Öffnen")), Translate("Anwenden")});
    });
    // This single replacement calls the listener twice: first in reverse mode with the German
    // dictionary still in use, then in normal mode with the Chinese one.
    MakeDictionaryCurrent({QStringLiteral("Apply=应用")});
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].mode, TranslateMode::kReverse);
    EXPECT_EQ(seen[0].open, QStringLiteral("Open"));  // first in sorted order
    EXPECT_EQ(seen[0].apply, QStringLiteral("Apply"));
    EXPECT_EQ(seen[1].mode, TranslateMode::kNormal);
    EXPECT_EQ(seen[1].apply, QStringLiteral("Anwenden"));  // not a key of the new dictionary
    EXPECT_EQ(Translate(QStringLiteral("Apply")), QStringLiteral("应用"));
}

// A widget translating its text in place, the way a self-translating scene does.
TEST_F(LanguageTranslate, InPlaceTextsFollowEverySwitchThroughTheEnglishKey) {
    const LanguageData data = TwoLanguages();
    QObject scene;
    QString shown = QStringLiteral("Apply");
    // The text keeps no separate key, so each switch needs both passes. From German to Chinese,
    // "Anwenden" first becomes "Apply" and then "应用"; without the reverse pass "Anwenden" would be
    // looked up in the Chinese dictionary and stay as it is.
    OnDictionaryChanged(&scene, [&shown] { shown = Translate(shown); });
    MakeDictionaryCurrent(data.languages[0].dictionary);
    EXPECT_EQ(shown, QStringLiteral("Anwenden"));
    MakeDictionaryCurrent(data.languages[1].dictionary);
    EXPECT_EQ(shown, QStringLiteral("应用"));
    // Dropping the dictionary must run the reverse pass as well, or the Chinese text would remain
    // on screen with nothing left to map it back.
    DropCurrentDictionary();
    EXPECT_EQ(shown, QStringLiteral("Apply"));
    EXPECT_FALSE(HasCurrentDictionary());
}

TEST_F(LanguageTranslate, BoundTextsFollowTheLanguageAndCodeWrittenTextsBecomeKeys) {
    const LanguageData data = TwoLanguages();
    auto label = std::make_unique<QLabel>();
    // The property name selects which text of the widget is bound, so one label can hold separate
    // keys for its text and its tool tip.
    SetTranslatedText(label.get(), "text", QStringLiteral("Apply"));
    SetTranslatedText(label.get(), "toolTip", QStringLiteral("Save the changes"));
    MakeDictionaryCurrent(data.languages[0].dictionary);
    EXPECT_EQ(label->text(), QStringLiteral("Anwenden"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Änderungen speichern"));
    MakeDictionaryCurrent(data.languages[1].dictionary);
    EXPECT_EQ(label->text(), QStringLiteral("应用"));
    // Code writes an English text while Chinese is shown. The next switch must take "Cancel" as
    // the new key and show "Abbrechen" instead of going back to the bound "Apply", while the tool
    // tip keeps its own key.
    label->setText(QStringLiteral("Cancel"));
    MakeDictionaryCurrent(data.languages[0].dictionary);
    EXPECT_EQ(label->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Änderungen speichern"));
    label.reset();
    DropCurrentDictionary();  // the destroyed label's listener must not run
}

TEST_F(LanguageTranslate, ReadsStayConsistentWhileTheDictionaryChanges) {
    const LanguageData data = TwoLanguages();
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    // Three threads translate without pause while the main thread changes the dictionary. A reader
    // may see English, German or Chinese, but nothing else.
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            const QString apply = QStringLiteral("Apply");
            while (!stop) {
                const QString result = Translate(apply);
                // The reverse mode of a switch leaves an English key unchanged.
                if (result != apply && result != QStringLiteral("Anwenden") &&
                    result != QStringLiteral("应用")) {
                    // Readers only count a mismatch; the check itself is made once, on the main
                    // thread, after they have been joined.
                    ++wrong;
                }
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        MakeDictionaryCurrent(data.languages[static_cast<std::size_t>(i % 2)].dictionary);
        // Iterations 0, 7, 14 and so on up to 196 also pass through the state without a
        // dictionary, so readers meet that change as well as the swap between two languages.
        if (i % 7 == 0) DropCurrentDictionary();
    }
    stop = true;
    // The threads use stop, wrong and the lambda's other captures by reference, so they must end
    // before these locals go; destroying a thread that is still joinable would also terminate the
    // program.
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong, 0);
}

// A form as the programs build it, with the texts the walk must and must not touch.
struct SmallForm {
    // Declared first because the initialisers below pass form.get() as parent, and members are
    // initialised in declaration order. The form owns the widgets through Qt's parent relation, so
    // the raw pointers are valid only as long as it lives.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLabel* label = new QLabel(QStringLiteral("Apply"), form.get());
    QPushButton* button = new QPushButton(QStringLiteral("Cancel"), form.get());
    QGroupBox* group = new QGroupBox(QStringLiteral("Options"), form.get());
    // A child of the group and not of the form, so its text is reached only by a walk that goes
    // into nested widgets.
    QCheckBox* check = new QCheckBox(QStringLiteral("Sound"), group);
    // Holds a text that is also a dictionary key, so a walk that treated typed input like a
    // caption would visibly change it.
    QLineEdit* edit = new QLineEdit(QStringLiteral("Apply"), form.get());
    QStatusBar* status = new QStatusBar(form.get());
    // Created without a parent; addWidget in the constructor puts it under the status bar, which
    // then owns it.
    QLabel* statusLabel = new QLabel(QStringLiteral("Apply"));

    SmallForm() {
        form->setWindowTitle(QStringLiteral("Settings"));
        label->setToolTip(QStringLiteral("Save the changes"));
        status->addWidget(statusLabel);
    }

    // Leaves out the line edit and the status label, which have their own test. The order here
    // must match the three expected lists below, as they are compared position by position.
    [[nodiscard]] QStringList Texts() const {
        return {form->windowTitle(), label->text(),  label->toolTip(),
                button->text(),      group->title(), check->text()};
    }
};

const QStringList kEnglishTexts{QStringLiteral("Settings"),         QStringLiteral("Apply"),
                                QStringLiteral("Save the changes"), QStringLiteral("Cancel"),
                                QStringLiteral("Options"),          QStringLiteral("Sound")};
const QStringList kGermanTexts{QStringLiteral("Einstellungen"),
                               QStringLiteral("Anwenden"),
                               QStringLiteral("Änderungen speichern"),
                               QStringLiteral("Abbrechen"),
                               QStringLiteral("Optionen"),
                               QStringLiteral("Ton")};
const QStringList kChineseTexts{QStringLiteral("设置"),     QStringLiteral("应用"),
                                QStringLiteral("保存更改"), QStringLiteral("取消"),
                                QStringLiteral("选项"),     QStringLiteral("声音")};

class LanguageWalk : public LanguageTest {
protected:
    // The dictionary is dropped by the base class first, and then both languages are loaded from
    // bytes in memory, so each walk test starts in English with German and Chinese ready.
    void SetUp() override {
        LanguageTest::SetUp();
        ASSERT_EQ(language.ReadLanguageData(WriteLanguageFile(TwoLanguages())),
                  LanguageFileStatus::kOk);
    }

    SmallForm f;
    // The form is the parent and deletes the component, so this is a reference to a heap object
    // without a delete of its own. It has to follow f, whose form it needs. No file is named,
    // since SetUp supplies the data.
    TuiLanguage& language = *new TuiLanguage(f.form.get(), {});
};

TEST_F(LanguageWalk, EverySwitchShowsOneLanguageOnly) {
    // The steps reach German and Chinese both from English and from each other, so a text left
    // over from the previous language would show up. The identifier for English is accepted in
    // either letter case.
    const struct {
        QString id;
        const QStringList& texts;
    } steps[] = {{kGerman, kGermanTexts},   {kChinese, kChineseTexts},
                 {kGerman, kGermanTexts},   {QStringLiteral("en"), kEnglishTexts},
                 {kChinese, kChineseTexts}, {QStringLiteral("EN"), kEnglishTexts}};
    for (const auto& step : steps) {
        language.SetLang(step.id);
        EXPECT_EQ(f.Texts(), step.texts) << step.id.toStdString();
        // Lang() gives back the identifier as it was passed: after "EN" it is "EN", not "en".
        EXPECT_EQ(language.Lang(), step.id);
    }
}

TEST_F(LanguageWalk, LeavesUserTextsAndSpecialClassesAlone) {
    language.SetLang(kGerman);
    EXPECT_EQ(f.edit->text(), QStringLiteral("Apply"));
    EXPECT_EQ(f.statusLabel->text(), QStringLiteral("Apply"));
    // QStatusBar is on the list of special classes from the start. Once it is taken off, the walk
    // enters the bar, and the label goes straight from English to Chinese because German never
    // touched it.
    language.SpecialClassName().removeAll(QStringLiteral("QStatusBar"));
    language.SetLang(kChinese);
    EXPECT_EQ(f.statusLabel->text(), QStringLiteral("应用"));
}

TEST_F(LanguageWalk, SelfTranslatingWidgetsAreNotEntered) {
    // The mark covers the whole subtree: the group's title and the check box inside it stay
    // English, while the button next to it is translated.
    MarkSelfTranslating(f.group);
    language.SetLang(kGerman);
    EXPECT_EQ(f.group->title(), QStringLiteral("Options"));
    EXPECT_EQ(f.check->text(), QStringLiteral("Sound"));
    EXPECT_EQ(f.button->text(), QStringLiteral("Abbrechen"));
}

TEST_F(LanguageWalk, CustomClassesGoToTheHandlerWithTheirBaseName) {
    // The form's object name must not appear in the base name. The handler is expected to get
    // "QWidget.GroupOptions", built from the form's class name and the object name of the group
    // that holds the check box.
    f.form->setObjectName(QStringLiteral("MainForm"));
    f.group->setObjectName(QStringLiteral("GroupOptions"));
    // Created after the check box in the same group, so its title shows that the walk goes on
    // after a custom class and where the handler's texts are placed.
    auto* inner = new QGroupBox(QStringLiteral("Sound"), f.group);
    language.CustomClassList().append(QStringLiteral("QCheckBox"));
    QStringList calls;
    language.SetOnCustomTranslate([&calls](QObject* component, QStringList& texts, QList<QObject*>&,
                                           const QString& baseName, bool translate) {
        calls.append(baseName + QStringLiteral(":") + component->property("text").toString() +
                     (translate ? QStringLiteral(":on") : QStringLiteral(":off")));
        texts.append(QStringLiteral("from handler"));
    });
    // False asks for the keys only. The same flag is passed to the handler, which records it as
    // ":off".
    const QStringList keys = language.WalkForm(f.form.get(), false);
    EXPECT_EQ(calls, QStringList({QStringLiteral("QWidget.GroupOptions:Sound:off")}));
    EXPECT_TRUE(keys.contains(QStringLiteral("from handler")));
    // Walking with translation off reads and changes nothing.
    EXPECT_EQ(f.Texts(), kEnglishTexts);
    EXPECT_EQ(inner->title(), QStringLiteral("Sound"));
    // Keys come depth first in creation order, with a widget's tool tip right after its text. The
    // check box adds only what its handler appended, so the one "Sound" at the end is the inner
    // group's title. The line edit and the status label add nothing.
    EXPECT_EQ(keys, QStringList({QStringLiteral("Settings"), QStringLiteral("Apply"),
                                 QStringLiteral("Save the changes"), QStringLiteral("Cancel"),
                                 QStringLiteral("Options"), QStringLiteral("from handler"),
                                 QStringLiteral("Sound")}));
}

// An action reports its text as tool tip until it has its own; writing that back would keep the
// first language's text as tool tip.
TEST_F(LanguageWalk, ActionsKeepDerivedToolTipsAndTranslateOwnOnes) {
    auto* derived = new QAction(QStringLiteral("&Apply..."), f.form.get());
    auto* own = new QAction(QStringLiteral("Cancel"), f.form.get());
    own->setToolTip(QStringLiteral("Save the changes"));
    // Two switches are needed: a tool tip that was wrongly written back in German would still be
    // German after the change to Chinese.
    for (const QString& id : {kGerman, kChinese}) language.SetLang(id);
    EXPECT_EQ(derived->text(), QStringLiteral("&Apply..."));  // not a key
    // With Chinese current, the text is replaced by a real key. The next round must translate it
    // and let the derived tool tip follow, although this action went through the earlier switches
    // with a text that was no key.
    derived->setText(QStringLiteral("Apply"));
    for (const QString& id : {kGerman, kChinese}) language.SetLang(id);
    EXPECT_EQ(derived->text(), QStringLiteral("应用"));
    EXPECT_EQ(derived->toolTip(), QStringLiteral("应用"));
    EXPECT_EQ(own->text(), QStringLiteral("取消"));
    EXPECT_EQ(own->toolTip(), QStringLiteral("保存更改"));
}

TEST_F(LanguageWalk, UnknownIdentifierKeepsTheDictionaryAndStillReports) {
    std::vector<std::pair<QString, QString>> events;
    language.SetOnLanguageChanged(
        [&](TuiLanguage* component, const QString& id, const QString& longName) {
            EXPECT_EQ(component, &language);
            events.emplace_back(id, longName);
        });
    language.SetLang(kGerman);
    // No entry has this identifier, so the form stays German. Lang() still takes the new value and
    // the event still fires, with an empty long name.
    language.SetLang(QStringLiteral("0999"));
    EXPECT_EQ(f.Texts(), kGermanTexts);
    EXPECT_EQ(language.Lang(), QStringLiteral("0999"));
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].first, kGerman);
    EXPECT_EQ(events[0].second, QStringLiteral("Deutsch"));
    EXPECT_EQ(events[1].first, QStringLiteral("0999"));
    EXPECT_TRUE(events[1].second.isEmpty());
}

using LanguageComponent = LanguageTest;

TEST_F(LanguageComponent, LooksUpLanguagesByIdentifierAndPosition) {
    QWidget form;
    TuiLanguage language(&form, {});
    LanguageData data = TwoLanguages();
    // Adds a language with a two-letter identifier and no lines at index 2; the lookup for "CH"
    // then shows that letter case is ignored.
    data.languages.push_back(LanguageEntry{QStringLiteral("ch"), {}});
    ASSERT_EQ(language.ReadLanguageData(WriteLanguageFile(data)), LanguageFileStatus::kOk);
    EXPECT_EQ(language.LanguageCount(), 3);
    EXPECT_EQ(language.GetLanguageIndexByShortID(QStringLiteral("0804")), 1);
    EXPECT_EQ(language.GetLanguageIndexByShortID(QStringLiteral("CH")), 2);
    EXPECT_EQ(language.GetLanguageIndexByShortID(QStringLiteral("0409")), -1);
    EXPECT_EQ(language.GetLanguageShortIDByIndex(0), kGerman);
    // Positions outside the list, above or below, give an empty string, just as an unknown
    // identifier gives index -1.
    EXPECT_EQ(language.GetLanguageShortIDByIndex(5), QString());
    EXPECT_EQ(language.GetLanguageShortIDByIndex(-1), QString());
}

TEST_F(LanguageComponent, ReadingAgainReplacesSourcesAppendsLanguagesFirstIdWins) {
    QWidget form;
    TuiLanguage language(&form, {});
    ASSERT_EQ(language.ReadLanguageData(WriteLanguageFile(TwoLanguages())),
              LanguageFileStatus::kOk);
    // This second file has other sources and a second German entry with a different translation,
    // so both the replacing and the appending can be seen.
    const LanguageData second{{QStringLiteral("Up")},
                              {LanguageEntry{kGerman, {QStringLiteral("Apply=Zweite")}}}};
    ASSERT_EQ(language.ReadLanguageData(WriteLanguageFile(second)), LanguageFileStatus::kOk);
    EXPECT_EQ(language.Data().sources, QStringList({QStringLiteral("Up")}));
    // Two languages from the first file plus one from the second: the repeated German entry is
    // kept, not merged.
    EXPECT_EQ(language.LanguageCount(), 3);
    language.SetLang(kGerman);
    // Selecting German finds the earlier entry first, so the result is "Anwenden" and not
    // "Zweite".
    EXPECT_EQ(Translate(QStringLiteral("Apply")), QStringLiteral("Anwenden"));

    // A bad file changes nothing.
    std::vector<std::uint8_t> broken = WriteLanguageFile(second);
    // One missing byte makes the last stored length reach beyond the data. The read must report
    // this and leave sources and languages as they were.
    broken.pop_back();
    const LanguageData before = language.Data();
    EXPECT_EQ(language.ReadLanguageData(broken), LanguageFileStatus::kLengthPastEnd);
    EXPECT_EQ(language.Data(), before);
}

TEST_F(LanguageComponent, ReadsItsFileOnCreationAndSurvivesMissingOrBadOnes) {
    const test::TempDir dir;
    const std::filesystem::path good = dir.Path() / "ui.local";
    const std::filesystem::path bad = dir.Path() / "bad.local";
    {
        TuiLanguage writer(nullptr, {});
        ASSERT_EQ(writer.ReadLanguageData(WriteLanguageFile(TwoLanguages())),
                  LanguageFileStatus::kOk);
        writer.SaveToFile(good);
    }
    std::vector<std::uint8_t> truncated = ReadWholeFile(good);
    // Half of a valid file, so the damaged case begins with correct content and breaks off inside
    // it.
    truncated.resize(truncated.size() / 2);
    WriteFileAtomically(bad, truncated);

    const struct {
        std::filesystem::path file;
        int languages;
    } cases[] = {{good, 2}, {bad, 0}, {dir.Path() / "missing.local", 0}};
    for (const auto& c : cases) {
        // The constructor reads the file itself. A damaged or missing one must not stop the
        // construction; the component then simply has no languages.
        const TuiLanguage language(nullptr, c.file);
        EXPECT_EQ(language.LanguageCount(), c.languages) << c.file;
    }
    const TuiLanguage language(nullptr, good);
    EXPECT_EQ(language.Data(), TwoLanguages());
}

TEST_F(LanguageComponent, CountsAndRegistersOnlyComponentsOwnedByForms) {
    // The counter is static, so components created elsewhere may already be included; the test
    // compares with this starting value instead of fixed numbers.
    const int before = TuiLanguage::uiParentFormCount();
    auto form = std::make_unique<QWidget>();
    auto* child = new QWidget(form.get());
    new TuiLanguage(form.get(), {});
    auto* second = new TuiLanguage(form.get(), {});
    // Its parent is a child widget and not a top-level form, so it is neither counted nor
    // registered.
    new TuiLanguage(child, {});
    EXPECT_EQ(TuiLanguage::uiParentFormCount(), before + 2);
    // Two components on the same form raise the counter by two, but the form is registered once.
    EXPECT_EQ(TuiLanguage::RegisteredForms().count(form.get()), 1);
    EXPECT_FALSE(TuiLanguage::RegisteredForms().contains(child));
    delete second;
    EXPECT_EQ(TuiLanguage::uiParentFormCount(), before + 1);
    // Destroying the form deletes the remaining components as its children, and the counter must
    // fall back to its starting value.
    form.reset();
    EXPECT_EQ(TuiLanguage::uiParentFormCount(), before);
}

TEST_F(LanguageComponent, LoadedSelectsOnlyTheUsersTwoLetterLanguage) {
    // The code depends on the machine running the test, so the expected result is derived from it
    // instead of being fixed to one language.
    const QString code = TwoLetterLanguageCode(QLocale::system());
    TuiLanguage language(nullptr, {});
    ASSERT_EQ(language.ReadLanguageData(WriteLanguageFile(TwoLanguages())),
              LanguageFileStatus::kOk);
    language.Loaded();
    EXPECT_FALSE(HasCurrentDictionary());  // four-digit identifiers never match

    // Adds an entry under the user's own code to the two already loaded, so the second call to
    // Loaded finds a match where the first found none.
    const LanguageData own{{}, {LanguageEntry{code, {QStringLiteral("Apply=Own")}}}};
    ASSERT_EQ(language.ReadLanguageData(WriteLanguageFile(own)), LanguageFileStatus::kOk);
    language.Loaded();
    // "en" means the English texts themselves.
    EXPECT_EQ(Translate(QStringLiteral("Apply")),
              code == QStringLiteral("en") ? QStringLiteral("Apply") : QStringLiteral("Own"));
}

TEST(LanguageLocale, MapsWindowsIdsAndLocales) {
    // The rows cover exact entries as well as the fallbacks: a locale without an entry takes one
    // with the same script or the main locale of its language, and an unknown language or the C
    // locale ends at 0409.
    const struct {
        const char* locale;
        const char* id;
    } cases[] = {
        {"en_US", "0409"}, {"en_GB", "0809"}, {"zh_CN", "0804"}, {"zh_TW", "0404"},
        {"zh_HK", "0C04"}, {"de_DE", "0407"}, {"de_AT", "0C07"}, {"es_ES", "0C0A"},
        {"ja_JP", "0411"}, {"fr_CA", "0C0C"}, {"zh_MO", "0404"},  // no entry: same script
        {"en_IE", "0409"},  // no entry: the language's main locale
        {"sw_KE", "0409"},  // unknown language
        {"C", "0409"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LangIdOfLocale(QLocale(QString::fromLatin1(c.locale))), QLatin1String(c.id))
            << c.locale;
    }
}

TEST(LanguageLocale, NativeNamesByIdIgnoreCase) {
    EXPECT_EQ(TuiLanguage::GetLanguageLongNameByLangID(QStringLiteral("0407")),
              QStringLiteral("Deutsch"));
    // The digits are given in lower case here, though the table test above expects "0C0A" for the
    // same locale.
    EXPECT_EQ(TuiLanguage::GetLanguageLongNameByShortID(QStringLiteral("0c0a")),
              QLocale(QStringLiteral("es_ES")).nativeLanguageName());
    const QString simplified = TuiLanguage::GetLanguageLongNameByShortID(kChinese);
    const QString traditional = TuiLanguage::GetLanguageLongNameByLangID(QStringLiteral("0404"));
    EXPECT_FALSE(simplified.isEmpty());
    EXPECT_NE(simplified, traditional);  // the language box must tell them apart
    // FFFF has the right form but belongs to no language, and "CH" is no four-digit identifier;
    // both give an empty name rather than a fallback.
    EXPECT_TRUE(TuiLanguage::GetLanguageLongNameByLangID(QStringLiteral("FFFF")).isEmpty());
    EXPECT_TRUE(TuiLanguage::GetLanguageLongNameByShortID(QStringLiteral("CH")).isEmpty());
}

TEST(LanguageLocale, OsDefaultIsFourUpperCaseHexDigits) {
    // The value differs between machines, so only its form is checked: four characters, each a
    // digit or a letter from A to F.
    const QString id = TuiLanguage::GetOSDefaultLang();
    ASSERT_EQ(id.size(), 4);
    for (const QChar c : id)
        EXPECT_TRUE(c.isDigit() || (c >= u'A' && c <= u'F')) << id.toStdString();
    EXPECT_EQ(TwoLetterLanguageCode(QLocale(QStringLiteral("zh_CN"))), QStringLiteral("zh"));
    EXPECT_EQ(TwoLetterLanguageCode(QLocale::c()), QStringLiteral("en"));
}

}  // namespace
}  // namespace zor
