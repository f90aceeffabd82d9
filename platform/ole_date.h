#pragma once

#include <chrono>

namespace zor {

// Local date and time as an OLE Automation date: days since 1899-12-30 00:00, the fraction
// being the time of day (millisecond resolution).
[[nodiscard]] double ToOleDate(std::chrono::system_clock::time_point when);

// Days since 1899-12-30 of a civil date (proleptic Gregorian).
[[nodiscard]] long long OleDayNumber(int year, unsigned month, unsigned day);

}  // namespace zor
