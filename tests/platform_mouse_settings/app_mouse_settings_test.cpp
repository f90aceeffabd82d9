// The program's own settings: values reach Qt's style hints only when the main thread runs
// the posted work.
#include "platform/mouse_settings/app_mouse_settings.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <thread>

#include "tests/support/queue_invoker.h"

namespace zor {
namespace {

// The hints belong to the application, not to a test, so a value set by one case is still there in
// the next.
QStyleHints& Hints() {
    return *QGuiApplication::styleHints();
}

class AppMouseSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // Known start values that differ from those the cases expect, so a change that was not
        // applied is noticed.
        Hints().setMouseDoubleClickInterval(400);
        Hints().setWheelScrollLines(3);
    }

    // Holds the posted work until RunPending, which the test thread calls in the main thread's
    // place.
    test::QueueInvoker mainThread;
};

TEST_F(AppMouseSettingsTest, WorkerCallsApplyOnTheMainThread) {
    AppMouseSettings backend(mainThread);

    std::thread worker([&] {
        backend.SetDoubleClickTime(777);
        backend.SetWheelScrollLines(7);
        backend.SetAcceleration(4, 6, 2);  // no setting here: nothing posted
        backend.SetPointerSpeed(20);
    });
    worker.join();
    // The worker has finished all its calls, yet the hints are unchanged: the calls only posted.
    EXPECT_EQ(Hints().mouseDoubleClickInterval(), 400);
    EXPECT_EQ(Hints().wheelScrollLines(), 3);

    // Four calls, two posts: acceleration and pointer speed add none.
    EXPECT_EQ(mainThread.RunPending(), 2);
    EXPECT_EQ(Hints().mouseDoubleClickInterval(), 777);
    EXPECT_EQ(Hints().wheelScrollLines(), 7);
}

TEST_F(AppMouseSettingsTest, ValuesAreMappedAndOutliveTheBackend) {
    {
        // The backend is gone before its work runs, so that work must not depend on it.
        AppMouseSettings backend(mainThread);
        backend.SetDoubleClickTime(5000);
        backend.SetWheelScrollLines(0);
    }
    EXPECT_EQ(mainThread.RunPending(), 2);
    // 5000 is brought down to 900, and 0 lines up to 1.
    EXPECT_EQ(Hints().mouseDoubleClickInterval(), 900);
    EXPECT_EQ(Hints().wheelScrollLines(), 1);
}

}  // namespace
}  // namespace zor
