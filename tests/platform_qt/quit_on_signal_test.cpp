#include "platform/qt/quit_on_signal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <stdexcept>

namespace zor {
namespace {

// Once per process: the handler stays.
TEST(QuitOnSignals, ASignalEndsEveryLoopAfterTheHookAndNoLoopRunsAfterIt) {
    int hooks = 0;
    QuitOnSignals({SIGHUP}, [&hooks] {
        ++hooks;
        throw std::runtime_error("the hook failed");  // the program ends all the same
    });
    bool innerEnded = false;
    int later = 0;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { ::raise(SIGHUP); });
        QEventLoop inner;  // as a modal dialog runs
        (void)inner.exec();
        innerEnded = true;
        QEventLoop next;  // one more dialog on the way out
        QTimer::singleShot(0, &next, [&next] { next.exit(7); });
        later = next.exec();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(innerEnded);
    EXPECT_EQ(later, -1);  // returned at once, without running
    EXPECT_EQ(hooks, 1);
}

}  // namespace
}  // namespace zor
