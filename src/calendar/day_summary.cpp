/*
 * Turns a date and a local hour into lunar date, weekday and Beijing clock. The Zi hour moves only
 * the lunar date, so both offsets must lie in the table: hour 23 on its last day gives an empty
 * result.
 */
#include "calendar/day_summary.h"

namespace lunarcal {

std::optional<DaySummary> summarize_day(const SolarDate& date, int local_hour, int minute_carry,
                                        const ClockSettings& settings) {
  const LunarDayOffset offset = lunar_day_offset(date);
  const LunarDayOffset lunar_offset = local_hour == 23 ? offset + 1 : offset;
  if (!in_lunar_table(offset) || !in_lunar_table(lunar_offset)) return std::nullopt;

  DaySummary summary;
  summary.lunar_date = lunar_date_from_offset(lunar_offset);
  summary.weekday = static_cast<std::int16_t>(weekday_of_offset(offset));
  summary.weekday_name = WEEKDAY_NAMES[summary.weekday];

  // Hour 20 with an offset of 8 sums to 28: Beijing hour 4 on the next weekday. A sum of -3 gives
  // hour 21 on the previous one.
  const int hour_sum = local_hour + minute_carry + settings.hour_offset + settings.summer_time;
  summary.beijing_hour = static_cast<std::int16_t>(floor_mod(hour_sum, 24));
  // The Beijing weekday moves by one day at most, either way.
  int beijing_weekday = summary.weekday;
  if (hour_sum > 23) beijing_weekday = weekday_of_offset(offset + 1);
  if (hour_sum < 0) beijing_weekday = weekday_of_offset(offset - 1);
  summary.beijing_weekday_name = WEEKDAY_NAMES[beijing_weekday];
  return summary;
}

}  // namespace lunarcal
