// The days of a stretch of the calendar, each with what a page, an agenda or
// an export shows of it: its Gregorian date and weekday, its lunar day and
// the solar term that begins on it.
#pragma once

#include <vector>

#include "calendar/occurrences.h"
#include "calendar/solar_date.h"

namespace lunarcal {

struct CalendarDay {
  LunarDayOffset offset = 0;
  SolarDate date;
  int weekday = 0;  // [0, 6], 0 = Sunday
  LunarDayInfo lunar;
  // The lunar year of the day has a leap month of the day's month number.
  bool year_leaps_month = false;
  int solar_term = 0;  // 1 Minor Cold ... 24 Winter Solstice; 0: none
};

// The `count` days from `first` on, as far as the lunar year table reaches.
// Preconditions: in_lunar_table(first).
std::vector<CalendarDay> calendar_days(LunarDayOffset first, int count);

}  // namespace lunarcal
