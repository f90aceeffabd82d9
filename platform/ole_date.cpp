/*
 * Turns a time point into local days since 1899-12-30 with the time of day as the fraction.
 * ToOleDate splits off the milliseconds, sends the whole seconds through localtime_r and adds the
 * fraction to OleDayNumber, which shifts a count from 1970 to the older start.
 */
#include "platform/ole_date.h"

#include <cerrno>
#include <ctime>
#include <system_error>

namespace zor {

namespace {

// 1970-01-01 counted from 1899-12-30.
constexpr long long kUnixEpochOleDay = 25569;
constexpr double kMillisecondsPerDay = 86'400'000.0;

// Days since 1970-01-01; years are shifted to start in March so the leap day comes last.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the shifted year is 1969: era 4, day of era 135080, and 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

}  // namespace

long long OleDayNumber(int year, unsigned month, unsigned day) {
    return DaysFromCivil(year, month, day) + kUnixEpochOleDay;
}

double ToOleDate(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // floor keeps the milliseconds within [0, 1000) before 1970 as well.
    const auto second = floor<seconds>(when);
    const auto millisecond = duration_cast<milliseconds>(when - second).count();
    const std::time_t time = system_clock::to_time_t(second);
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "localtime_r");
    }
    const long long day =
        OleDayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday));
    // 18:00 is 64,800,000 ms, a fraction of 0.75.
    const long long msOfDay =
        ((local.tm_hour * 60LL + local.tm_min) * 60LL + local.tm_sec) * 1000LL + millisecond;
    return static_cast<double>(day) + static_cast<double>(msOfDay) / kMillisecondsPerDay;
}

}  // namespace zor
