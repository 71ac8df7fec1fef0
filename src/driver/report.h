// The two report lines: the date line and the time line.
#pragma once

#include <string>

#include "calendar/day_summary.h"
#include "driver/clock.h"

namespace lunarcal {

// The reported day: Gregorian and lunar date with the weekday.
std::string date_line(const SolarDate& date, const DaySummary& summary);

// The local time at `local_hour` and the Beijing time; the minute, second and
// hundredths come from the clock.
std::string time_line(int local_hour, const ClockTime& clock, int beijing_minute,
                      const DaySummary& summary, bool summer_time);

}  // namespace lunarcal
