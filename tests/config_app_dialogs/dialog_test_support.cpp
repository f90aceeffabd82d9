#include "tests/config_app_dialogs/dialog_test_support.h"

#include <QApplication>

#include "ui/image_database.h"
#include "ui/style_sheet.h"

namespace zor::test {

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
