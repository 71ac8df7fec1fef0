// The summary of the reported day: its lunar date, its weekday, and the hour
// and weekday at Beijing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calendar/lunar_date.h"
#include "calendar/solar_date.h"

namespace lunarcal {

inline constexpr std::array<std::string_view, 7> WEEKDAY_NAMES{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The offsets from local time to Beijing time, from the head of the reminder
// file, and the summer-time flag.
struct ClockSettings {
  std::int16_t hour_offset = 0;
  std::int16_t minute_offset = 0;
  std::int16_t summer_time = 0;  // 1 adds an hour and labels the time "Summer"
};

struct DaySummary {
  LunarDate lunar_date;            // after the Zi-hour rule
  std::int16_t weekday = 0;        // [0, 6], 0 = Sunday, of the Gregorian day itself
  std::string_view weekday_name;
  std::int16_t beijing_hour = 0;   // [0, 23]
  std::string_view beijing_weekday_name;
};

// Floor division and its non-negative remainder, for clock sums that offsets
// can drive below zero.
constexpr int floor_div(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
constexpr int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

// The summary of `date` at `local_hour`, with `minute_carry` whole hours that
// the minute offset carries into the Beijing hour. At hour 23 the lunar date is
// that of the next day (the Zi hour). Empty when the lunar date lies outside
// the lunar year table. Preconditions: has_day_number(date).
std::optional<DaySummary> summarize_day(const SolarDate& date, int local_hour, int minute_carry,
                                        const ClockSettings& settings);

}  // namespace lunarcal
