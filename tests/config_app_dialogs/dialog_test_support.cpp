/*
 * Switches the language of the running test and prepares what the dialog fixtures share. The
 * suite's set-up chooses the built pictures and applies the style sheet to the whole application,
 * and its tear-down clears that sheet again. The constructor shows the owner window, so it is up
 * before a test opens a dialog on it.
 */
#include "tests/config_app_dialogs/dialog_test_support.h"

#include <QApplication>

#include "ui/image_database.h"
#include "ui/language_file.h"
#include "ui/style_sheet.h"
#include "ui/translation.h"
#include "ui/tui_language.h"

namespace zor::test {

void UseLanguage(const QString& id) {
    if (id == QStringLiteral("0409")) {
        DropCurrentDictionary();
        return;
    }
    const TuiLanguage language(nullptr, ZOR_LANGUAGE_FILE);
    for (const LanguageEntry& entry : language.Data().languages) {
        if (entry.id == id) {
            MakeDictionaryCurrent(entry.dictionary);
            return;
        }
    }
    // FAIL leaves just this function: the test is marked as failed, but its caller goes on in the
    // language used before.
    FAIL() << "no language " << id.toStdString() << " in " << ZOR_LANGUAGE_FILE;
}

void DialogTest::SetUpTestSuite() {
    ImageDataBase().SetImageBasePath(QStringLiteral(ZOR_BIN_DIR "/images/0409"));
    ASSERT_TRUE(ApplyStyleSheet(ZOR_BIN_DIR));
}

void DialogTest::TearDownTestSuite() {
    qApp->setStyleSheet({});
}

DialogTest::DialogTest() : dialogs(&owner, invoker, presenter, BuiltHookLibrary()) {
    owner.setGeometry(40, 30, 720, 520);  // within the offscreen screen
    owner.show();
}

HookLibraryLocation DialogTest::BuiltHookLibrary() {
    return HookLibraryLocation{ZOR_BIN_DIR, false};
}

}  // namespace zor::test
