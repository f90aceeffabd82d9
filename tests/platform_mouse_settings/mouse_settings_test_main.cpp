// GoogleTest main: GSettings on its memory backend (never the user's settings), a temporary
// HOME and runtime folder, and a QGuiApplication on the offscreen platform for the style
// hints, all for the whole run.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "tests/support/temp_env.h"

int main(int argc, char** argv) {
    // Before the first GSettings use, which picks the backend once per process.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    const zor::test::TempHome home;
    const QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
