/*
 * Runs work that succeeds or throws through a FailureGuard and checks both what Run returns and
 * which texts reach the teller.
 */
#include "ui/failure_guard.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <stdexcept>

namespace zor {
namespace {

TEST(FailureGuard, TellsEachFailureOnceAndRunsOn) {
    QStringList told;
    FailureGuard guard([&told](const QString& text) { told << text; });
    struct Case {
        const char* what;
        std::function<void()> work;
        bool ran;
        QStringList told;
    };
    // The cases share one guard and one list, so their order matters and each `told` holds the
    // texts so far. A repeat adds nothing, but "disk full" is told again once "unknown error" has
    // come between.
    const Case cases[] = {
        {"works", [] {}, true, {}},
        {"std exception", [] { throw std::runtime_error("disk full"); }, false, {"disk full"}},
        {"same again", [] { throw std::runtime_error("disk full"); }, false, {"disk full"}},
        {"another", [] { throw 7; }, false, {"disk full", "unknown error"}},
        {"first again",
         [] { throw std::runtime_error("disk full"); },
         false,
         {"disk full", "unknown error", "disk full"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(guard.Run(c.what, c.work), c.ran);
        EXPECT_EQ(told, c.told);
    }
}

// The teller itself throws here. That exception must not leave Run, which still returns false.
TEST(FailureGuard, AFailingTellerEndsNothing) {
    FailureGuard guard([](const QString&) { throw std::runtime_error("no display"); });
    EXPECT_FALSE(guard.Run("work", [] { throw std::runtime_error("disk full"); }));
}

}  // namespace
}  // namespace zor
