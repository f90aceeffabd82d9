// Mouse settings made on a worker: calls reach what it made, in order, once it is there.
#include "platform/background_mouse_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zor {
namespace {

class Recording final : public ISystemMouseSettings {
public:
    explicit Recording(std::vector<std::string>& calls) : calls_(calls) {}
    void SetAcceleration(int a, int b, int c) override {
        calls_.push_back("acceleration " + std::to_string(a) + " " + std::to_string(b) + " " +
                         std::to_string(c));
    }
    void SetPointerSpeed(int v) override { calls_.push_back("speed " + std::to_string(v)); }
    void SetWheelScrollLines(int v) override { calls_.push_back("lines " + std::to_string(v)); }
    void SetDoubleClickTime(int v) override { calls_.push_back("click " + std::to_string(v)); }

private:
    std::vector<std::string>& calls_;
};

TEST(BackgroundSystemMouseSettings, MadeOnAWorkerAndThenEveryCallReachesIt) {
    std::vector<std::string> calls;
    std::promise<void> release;
    std::thread::id madeOn;
    BackgroundSystemMouseSettings settings([&]() -> std::unique_ptr<ISystemMouseSettings> {
        madeOn = std::this_thread::get_id();
        release.get_future().wait();  // the maker takes its time: calls wait for it
        return std::make_unique<Recording>(calls);
    });
    std::thread late([&] { release.set_value(); });
    settings.SetDoubleClickTime(400);
    late.join();
    settings.SetAcceleration(6, 10, 1);
    settings.SetPointerSpeed(7);
    settings.SetWheelScrollLines(3);
    EXPECT_NE(madeOn, std::this_thread::get_id());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"click 400", "acceleration 6 10 1", "speed 7", "lines 3"}));
}

// Asked to wait, nothing is made until Start or the first call, and then once.
TEST(BackgroundSystemMouseSettings, OnStartMakesOnlyWhenStartedOrCalled) {
    using Begin = BackgroundSystemMouseSettings::Begin;
    std::vector<std::string> calls;
    std::atomic<int> made = 0;
    const auto maker = [&]() -> std::unique_ptr<ISystemMouseSettings> {
        ++made;
        return std::make_unique<Recording>(calls);
    };
    {
        // A worker once started is waited for at destruction, so it would have run by now.
        const BackgroundSystemMouseSettings idle(maker, Begin::OnStart);
    }
    EXPECT_EQ(made, 0);
    BackgroundSystemMouseSettings started(maker, Begin::OnStart);
    started.Start();
    started.Start();
    started.SetPointerSpeed(7);
    EXPECT_EQ(made, 1);
    BackgroundSystemMouseSettings called(maker, Begin::OnStart);
    called.SetWheelScrollLines(3);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"speed 7", "lines 3"}));
}

TEST(BackgroundSystemMouseSettings, AFailedOrMissingMakerIsToldOrIgnoredAtEachCall) {
    BackgroundSystemMouseSettings failed(
        []() -> std::unique_ptr<ISystemMouseSettings> { throw std::runtime_error("no desktop"); });
    EXPECT_THROW(failed.SetPointerSpeed(7), std::runtime_error);
    EXPECT_THROW(failed.SetDoubleClickTime(400), std::runtime_error);

    BackgroundSystemMouseSettings none([] { return std::unique_ptr<ISystemMouseSettings>(); });
    EXPECT_NO_THROW(none.SetWheelScrollLines(3));
}

}  // namespace
}  // namespace zor
