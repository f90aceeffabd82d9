/*
 * Checks the translation tables left by the build against the English source list and against the
 * texts the program code marks for translation. LoadBuiltFile parses a table, and the tests then
 * ask two things of a language: HasEntry tells whether its dictionary lists a text, and
 * TranslatedIn tells what the programs' own lookup makes of it. The lookup works on a current
 * dictionary that is set and dropped around each query, so one query does not see the language of
 * the one before. A separate path scans source files for marked texts and requires an entry for
 * them in the loaded languages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/access_denied_text.h"
#include "ui/language_file.h"
#include "ui/translation.h"
#include "ui/tui_language.h"

namespace zor {
namespace {

const QString kSourceDir = QStringLiteral(ZOR_SOURCE_DIR);
const QString kBuiltLanguageFile = QStringLiteral(ZOR_LANGUAGE_FILE);
const QString kEnglishSource = QStringLiteral(ZOR_SOURCE_DIR "/assets/i18n/0409.txt");
const QString kEnglishId = QStringLiteral("0409");
// Compared as a whole list with the ids in the built file, so the order and the absence of extra
// or repeated languages count too.
const QStringList kLanguageOrder{kEnglishId, QStringLiteral("0804"), QStringLiteral("0407")};
// Folders whose code shows texts in the two programs; those not written yet are skipped.
const QStringList kShowingFolders{QStringLiteral("config_app"), QStringLiteral("monitor_app"),
                                  QStringLiteral("ui")};

// Names and numbers every language writes the English way.
const QSet<QString> kSameInEveryLanguage{
    QStringLiteral("DPI"),   QStringLiteral("DPI1"),  QStringLiteral("DPI2"),
    QStringLiteral("DPI3"),  QStringLiteral("DPI4"),  QStringLiteral("DPI5"),
    QStringLiteral("DPI +"), QStringLiteral("DPI -"), QStringLiteral("125HZ"),
    QStringLiteral("250HZ"), QStringLiteral("500HZ"), QStringLiteral("1000HZ"),
};
// German keeps these too.
const QSet<QString> kSameInGerman{QStringLiteral("OK"), QStringLiteral("INFO"),
                                  QStringLiteral("MS"), QStringLiteral("ms"),
                                  QStringLiteral("VERSION: V1.0.0")};

// Keeps the source path next to the text, so that a missing entry can be reported with the place
// that needs it.
struct ShownText {
    QString text;
    QString where;
};

// ADD_FAILURE marks the test as failed but lets it go on, which a function with a return value
// needs: the fatal ASSERT macros work only where nothing is returned. The caller then receives
// empty bytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// A bad status fails the test without stopping it, so the caller still gets a LanguageData. Tests
// that index into the languages therefore have to assert their number first.
LanguageData LoadBuiltFile(const QString& path = kBuiltLanguageFile) {
    const QByteArray bytes = ReadAll(path);
    LanguageData data;
    // The span only borrows the storage of `bytes`, which has to stay alive and unchanged during
    // the call.
    const LanguageFileStatus status =
        ReadLanguageFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         data);
    EXPECT_EQ(status, LanguageFileStatus::kOk) << LanguageFileStatusText(status);
    return data;
}

QStringList EnglishTexts() {
    QStringList texts;
    for (const QString& line : SplitLanguageText(QString::fromUtf8(ReadAll(kEnglishSource)))) {
        // Keeps what stands before the first '='. For "APPLY=XYZ" that is "APPLY"; in a line
        // without '=' indexOf gives -1, and left(-1) returns the whole line.
        if (!line.isEmpty()) texts.append(line.left(line.indexOf(u'=')));
    }
    return texts;
}

// What the dictionary of `entry` maps `text` to, through the programs' own lookup.
QString TranslatedIn(const LanguageEntry& entry, const QString& text) {
    MakeDictionaryCurrent(entry.dictionary);
    // The result is taken while the dictionary of `entry` is still the current one, hence the drop
    // comes after it.
    QString result = Translate(text);
    DropCurrentDictionary();
    return result;
}

bool HasEntry(const LanguageEntry& entry, const QString& text) {
    // With the '=' in the prefix, looking for "DPI" does not hit a line that starts with "DPI1=".
    // The size test below it makes a line such as "APPLY=", with nothing after the sign, count as
    // no entry.
    const QString prefix = text + u'=';
    for (const QString& line : entry.dictionary) {
        if (line.startsWith(prefix) && line.size() > prefix.size()) return true;
    }
    return false;
}

QStringList ExtractShownTexts(const QString& code) {
    // Inside the quotes a backslash takes the next character with it, so an escaped quote does not
    // end the text. The macro's definition, ZOR_TEXT(s), does not match because no quote follows
    // the parenthesis.
    static const QRegularExpression kUse(
        QStringLiteral(R"re(ZOR_TEXT\(\s*"((?:[^"\\]|\\.)*)"\s*\))re"));
    static const QRegularExpression kEscape(QStringLiteral(R"re(\\(.))re"));
    QStringList texts;
    for (auto it = kUse.globalMatch(code); it.hasNext();) {
        // Drops the backslash of an escape and keeps the character after it, so \" in the source
        // becomes a plain quote, as in the dictionary.
        texts.append(it.next().captured(1).replace(kEscape, QStringLiteral("\\1")));
    }
    return texts;
}

// Gives one element for each use, so a text marked in two places is listed twice, with the path of
// each.
std::vector<ShownText> ScanShowingFolders() {
    std::vector<ShownText> found;
    for (const QString& folder : kShowingFolders) {
        const QString root = kSourceDir + u'/' + folder;
        if (!QDir(root).exists()) continue;
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            for (const QString& text : ExtractShownTexts(QString::fromUtf8(ReadAll(path)))) {
                found.push_back({text, path});
            }
        }
    }
    return found;
}

TEST(LanguageDataTest, BuiltFileHoldsTheLanguagesInOrder) {
    const LanguageData data = LoadBuiltFile();
    QStringList ids;
    for (const LanguageEntry& entry : data.languages) ids.append(entry.id);
    EXPECT_EQ(ids, kLanguageOrder);
}

TEST(LanguageDataTest, EveryEnglishTextIsTranslatedInEachLanguage) {
    const LanguageData data = LoadBuiltFile();
    QStringList english = EnglishTexts();
    // Sorted with the programs' own function because the comparison with data.sources depends on
    // order; the source file itself may list its texts in another one.
    SortLanguageLines(english);
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(data.sources, english);
    for (const LanguageEntry& entry : data.languages) {
        const bool isEnglish = entry.id == kEnglishId;
        const bool isGerman = entry.id == QStringLiteral("0407");
        for (const QString& text : english) {
            SCOPED_TRACE(entry.id.toStdString() + ": " + text.toStdString());
            EXPECT_TRUE(HasEntry(entry, text));
            const QString shown = TranslatedIn(entry, text);
            // "DPI" must come back unchanged in all languages, while "OK" must stay "OK" in 0407
            // but must differ in 0804. A new text that is rightly equal to the English one has to
            // be added to one of the two sets.
            if (isEnglish || kSameInEveryLanguage.contains(text) ||
                (isGerman && kSameInGerman.contains(text))) {
                EXPECT_EQ(shown, text);
            } else {
                EXPECT_NE(shown, text) << "left in English";
            }
        }
    }
}

// The monitor embeds its own languages, "US", "CH" and "DE", covering every text it shows; each
// of them is also in ui.local, so both sources agree.
TEST(LanguageDataTest, MonitorDataHoldsUsChineseAndGermanForItsTexts) {
    const LanguageData monitor = LoadBuiltFile(QStringLiteral(ZOR_MONITOR_LANGUAGE_FILE));
    // Fatal, because the lines below index the first three languages.
    ASSERT_EQ(monitor.languages.size(), 3U);
    EXPECT_EQ(monitor.languages[0].id, QStringLiteral("US"));
    EXPECT_EQ(monitor.languages[1].id, QStringLiteral("CH"));
    EXPECT_EQ(monitor.languages[2].id, QStringLiteral("DE"));
    const LanguageData all = LoadBuiltFile();
    // These point into all.languages, which stays alive and unchanged until the test ends. Finding
    // the entries by id keeps this test independent of the order in the file.
    const LanguageEntry* chinese = nullptr;
    const LanguageEntry* german = nullptr;
    for (const LanguageEntry& entry : all.languages) {
        if (entry.id == QStringLiteral("0804")) chinese = &entry;
        if (entry.id == QStringLiteral("0407")) german = &entry;
    }
    ASSERT_NE(chinese, nullptr);
    ASSERT_NE(german, nullptr);
    for (const QString& text :
         {QStringLiteral("GAMING MOUSE MONITOR"), QStringLiteral("GAMING MOUSE DRIVER"),
          QStringLiteral("Config"), QStringLiteral("About"), QStringLiteral("Exit"),
          QStringLiteral("OK"), QStringLiteral("PAUSE APPLICATION PROFILES"),
          QStringLiteral("PROFILE%1"), QString::fromUtf8(kAccessDeniedNodeText),
          QString::fromUtf8(kAccessDeniedFixText)}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(monitor.sources.contains(text));
        EXPECT_EQ(TranslatedIn(monitor.languages[0], text), text);
        EXPECT_EQ(TranslatedIn(monitor.languages[1], text), TranslatedIn(*chinese, text));
        EXPECT_NE(TranslatedIn(monitor.languages[1], text), text);
        // German is only compared with the other file, not required to differ from English, since
        // "OK" is the same in both.
        EXPECT_EQ(TranslatedIn(monitor.languages[2], text), TranslatedIn(*german, text));
    }
}

TEST(LanguageDataTest, EveryLanguageCarriesTheConstantTexts) {
    const LanguageData data = LoadBuiltFile();
    // Without this check a file with too few languages would pass the loop below unnoticed.
    ASSERT_EQ(data.languages.size(), static_cast<std::size_t>(kLanguageOrder.size()));
    for (const QString& text : TuiLanguage::kConstantTexts) {
        EXPECT_TRUE(data.sources.contains(text)) << text.toStdString();
        for (const LanguageEntry& entry : data.languages) {
            EXPECT_TRUE(HasEntry(entry, text))
                << entry.id.toStdString() << ": " << text.toStdString();
        }
    }
}

TEST(LanguageDataTest, ExtractionFindsEveryMarkedText) {
    const QString code = QStringLiteral(
        "#define ZOR_TEXT(s) s\n"
        "a(ZOR_TEXT(\"APPLY\"), ZOR_TEXT( \"AT LEAST ONE \\\"CLICK\\\" FUNCTION\" ));\n"
        "b(\"CANCEL\"); // not marked\n");
    // The outer parentheses around the list keep the comma inside its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(
        ExtractShownTexts(code),
        (QStringList{QStringLiteral("APPLY"), QStringLiteral("AT LEAST ONE \"CLICK\" FUNCTION")}));
}

TEST(LanguageDataTest, EveryMarkedTextHasAnEntry) {
    const LanguageData data = LoadBuiltFile();
    // A newly marked text without translations fails once for each language, and the message names
    // the file that uses it.
    for (const ShownText& shown : ScanShowingFolders()) {
        for (const LanguageEntry& entry : data.languages) {
            EXPECT_TRUE(HasEntry(entry, shown.text))
                << shown.where.toStdString() << ": \"" << shown.text.toStdString()
                << "\" has no entry in " << entry.id.toStdString();
        }
    }
}

}  // namespace
}  // namespace zor
