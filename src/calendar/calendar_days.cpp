#include "calendar/calendar_days.h"

#include <algorithm>

#include "calendar/lunar_date.h"

namespace lunarcal {
namespace {

// The lunar day of `date` and whether its year leaps its month: worked out
// afresh on the first day and at each new lunar month.
void place_lunar_day(CalendarDay& day) {
  day.lunar = lunar_day_info(reported_day_calendar(day.date));
  day.year_leaps_month = decode_lunar_year(day.lunar.year - LUNAR_FIRST_YEAR).leap_month == day.lunar.month;
}

}  // namespace

std::vector<CalendarDay> calendar_days(LunarDayOffset first, int count) {
  std::vector<CalendarDay> days;
  const LunarDayOffset last = std::min<LunarDayOffset>(first + count - 1, LAST_LUNAR_OFFSET);
  if (count <= 0 || !in_lunar_table(first)) return days;
  days.reserve(static_cast<std::size_t>(last - first + 1));
  for (LunarDayOffset offset = first; offset <= last; ++offset) {
    CalendarDay day;
    day.offset = offset;
    day.date = offset == first ? solar_date_from_offset(offset) : day_after(days.back().date);
    day.weekday = weekday_of_offset(offset);
    if (offset == first || days.back().lunar.day == days.back().lunar.month_length) {
      place_lunar_day(day);
    } else {
      day.lunar = days.back().lunar;
      day.year_leaps_month = days.back().year_leaps_month;
      ++day.lunar.day;
    }
    for (const int term : {2 * day.date.month - 1, 2 * day.date.month})
      if (has_solar_term(day.date.year, term) && solar_term_date(day.date.year, term) == day.date) day.solar_term = term;
    days.push_back(day);
  }
  return days;
}

}  // namespace lunarcal
