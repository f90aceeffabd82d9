#include "platform/ole_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono;

TEST(OleDayNumber, KnownDates) {
    const struct {
        int year;
        unsigned month;
        unsigned day;
        long long expected;
    } cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},    {1899, 12, 29, -1},     {1900, 1, 1, 2},
        {1900, 3, 1, 61},     {1970, 1, 1, 25569},  {2000, 1, 1, 36526},    {2000, 3, 1, 36586},
        {2024, 2, 29, 45351}, {1800, 1, 1, -36522}, {1600, 2, 29, -109512}, {9999, 12, 31, 2958465},
        {100, 1, 1, -657434}, {0, 3, 1, -693899},   {0, 1, 1, -693959},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OleDayNumber(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// Sets TZ and tells the C library; both are put back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) : env_(std::in_place, "TZ", zone) {
        ::tzset();
    }
    ~ScopedTimeZone() {
        env_.reset();
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<test::ScopedEnv> env_;
};

TEST(ToOleDate, LocalTimeWithMilliseconds) {
    constexpr double kMsPerDay = 86'400'000.0;
    const sys_days y2k = sys_days{year{2000} / January / 1};
    const sys_days epoch = sys_days{year{1970} / January / 1};
    const struct {
        const char* zone = nullptr;
        system_clock::time_point when;
        double expected = 0;
    } cases[] = {
        {"UTC0", y2k, 36526.0},
        {"UTC0", y2k + 12h + 500ms, 36526.5 + 500 / kMsPerDay},
        {"UTC0", y2k + 23h + 59min + 59s + 999ms, 36526.0 + 86'399'999 / kMsPerDay},
        // Five hours behind UTC: still the previous day locally.
        {"EST5", y2k + 3h, 36525.0 + 22.0 / 24.0},
        {"JST-9", y2k + 15h + 30min, 36527.0 + 0.5 / 24.0},
        // Before 1970 the time since the epoch is negative.
        {"UTC0", epoch - 500ms, 25568.0 + 86'399'500 / kMsPerDay},
        {"UTC0", sys_days{year{1950} / June / 15} + 6h, 18429.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.when.time_since_epoch().count());
        const ScopedTimeZone zone(c.zone);
        EXPECT_NEAR(ToOleDate(c.when), c.expected, 1e-9);
    }
}

}  // namespace
}  // namespace zor
