// GoogleTest main with a QApplication on the offscreen platform for the whole run: the
// in-application backend needs one, the X11 backend needs its event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    const QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
