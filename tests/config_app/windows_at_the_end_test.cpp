/*
 * Checks that, while a WindowsOffScreen filter is installed on the application, a shown dialog
 * counts as visible to its caller although its native window stays hidden, and that dialogs reach
 * the screen again once the filter is gone.
 */
#include "config_app/windows_at_the_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <memory>

namespace zor {
namespace {

bool OnScreen(const QWidget& window) {
    return window.windowHandle() != nullptr && window.windowHandle()->isVisible();
}

TEST(WindowsOffScreen, AWindowShownWhileItLivesStaysOffScreen) {
    QDialog before;
    before.show();
    ASSERT_TRUE(OnScreen(before));
    {
        WindowsOffScreen guard;
        qApp->installEventFilter(&guard);
        QDialog question;
        question.show();
        EXPECT_TRUE(question.isVisible());  // as far as its caller knows
        EXPECT_FALSE(OnScreen(question));
        before.hide();
        before.show();  // shown again: off screen too
        EXPECT_FALSE(OnScreen(before));
    }
    // The guard is destroyed by now, so it filters no more events.
    QDialog after;
    after.show();
    EXPECT_TRUE(OnScreen(after));
}

}  // namespace
}  // namespace zor
