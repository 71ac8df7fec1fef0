/*
 * Works out when a recurring day next falls, or last fell, as seen from one reported day.
 * reported_day_calendar() does the slow work once: it lays out the Gregorian months around that
 * day, the lunar year it lies in and the next one. Queries such as next_lunar_yearly_day() then
 * only read that layout; the lunar and solar-term ones answer with a day offset, the Gregorian
 * ones with a distance in days. day_distances() fills whole tables of such distances. An empty
 * result or NO_DISTANCE means that the span searched holds no such day.
 */
#include "calendar/occurrences.h"

#include "calendar/solar_term_table.h"

namespace lunarcal {
namespace {

// An index outside the table gives a year that is not `known`, which is how the year after the
// last one ends a search. `first_days` gets one entry more than there are months, the first day of
// the following year, so that each month's length is a difference of neighbours.
LunarYearMonths year_months(int year_index, LunarDayOffset first_day) {
  LunarYearMonths months;
  if (year_index < 0 || year_index >= LUNAR_YEAR_COUNT) return months;
  const LunarYearLayout layout = decode_lunar_year(year_index);
  months.known = true;
  months.year = LUNAR_FIRST_YEAR + year_index;
  months.leap_month = layout.leap_month;
  months.month_count = layout.leap_month == 0 ? 12 : 13;
  months.first_days[0] = first_day;
  for (int slot = 0; slot < months.month_count; ++slot)
    months.first_days[slot + 1] = months.first_days[slot] + layout.month_lengths[slot];
  return months;
}

// The day `day` of the month in `slot`, the last day standing for a day past it.
LunarDayOffset day_of_slot(const LunarYearMonths& months, int slot, int day) {
  const int length = months.first_days[slot + 1] - months.first_days[slot];  // 29 or 30
  return months.first_days[slot] + (day < length ? day : length) - 1;
}

}  // namespace

ReportedDayCalendar reported_day_calendar(const SolarDate& date) {
  ReportedDayCalendar calendar;
  calendar.date = date;
  calendar.offset = lunar_day_offset(date);
  for (int back = 0; back < 2 && date.year - back >= EPOCH_YEAR; ++back)
    for (int month = 1; month <= 12; ++month)
      calendar.month_starts[back][month - 1] = lunar_day_offset(
          SolarDate{static_cast<std::int16_t>(date.year - back), static_cast<std::int16_t>(month), 1});
  // From 15 June this is 30 - 15 + 1 = 16 days to 1 July. The twelve steps then reach each month
  // once, the reported month last, as it falls next year. The year must be advanced before the
  // month, because month / 12 is 1 only while the month is still December.
  int days = month_days(date.year, date.month) - date.day + 1;  // to the 1st of the next month
  for (int step = 0, year = date.year, month = date.month; step < 12; ++step) {
    year += month / 12;
    month = month % 12 + 1;
    calendar.months_ahead[month - 1] = MonthAhead{days, month_days(year, month)};
    days += month_days(year, month);
  }
  // Outside the lunar table the lunar years stay unset, while the Gregorian fields above are
  // already filled.
  if (!in_lunar_table(calendar.offset)) return calendar;
  // The year walk of the lunar conversion, keeping the year's first day.
  int year_index = 0;
  LunarDayOffset first_day = 0;
  // A year is passed when the day lies at or beyond the first day of the next: offset 383 stays in
  // lunar 1900, which has 384 days, and 384 opens 1901. The first condition keeps the walk inside
  // the table.
  while (year_index + 1 < LUNAR_YEAR_COUNT && first_day + lunar_year_length(year_index) <= calendar.offset)
    first_day += lunar_year_length(year_index++);
  calendar.years[0] = year_months(year_index, first_day);
  calendar.years[1] = year_months(year_index + 1, first_day + lunar_year_length(year_index));
  // The search for the slot needs no bound of its own: the entry after the last month is the next
  // year's first day, which lies past the reported day.
  const LunarYearMonths& months = calendar.years[0];
  while (months.first_days[calendar.slot + 1] <= calendar.offset) ++calendar.slot;
  return calendar;
}

// Does not check `known`, so the reported day must lie in the lunar table. With leap month 8, slot
// 7 is month 8, slot 8 is the leap month 8 and slot 9 is month 9.
LunarDayInfo lunar_day_info(const ReportedDayCalendar& calendar) {
  const LunarYearMonths& months = calendar.years[0];
  const int slot = calendar.slot;
  LunarDayInfo info;
  info.year = months.year;
  info.leap_month = months.leap_month != 0 && slot == months.leap_month;
  info.month = months.leap_month != 0 && slot >= months.leap_month ? slot : slot + 1;
  info.day = calendar.offset - months.first_days[slot] + 1;
  info.month_length = months.first_days[slot + 1] - months.first_days[slot];
  return info;
}

std::optional<LunarDayOffset> next_lunar_yearly_day(const ReportedDayCalendar& calendar, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 30) return std::nullopt;
  for (const LunarYearMonths& months : calendar.years) {
    if (!months.known) break;
    // The ordinary month m sits after the leap month when that comes earlier.
    const int slot = months.leap_month != 0 && month > months.leap_month ? month : month - 1;
    const LunarDayOffset offset = day_of_slot(months, slot, day);
    // The reported day itself counts as the next one. A date already past this year is found in
    // the second pass, if the table has that year.
    if (offset >= calendar.offset) return offset;
  }
  return std::nullopt;
}

// Differs from next_lunar_yearly_day() only for the month that the year leaps: with leap month 8,
// month 8 means slot 8 here and slot 7 there. In a year that does not leap the month, the ordinary
// month is taken.
std::optional<LunarDayOffset> next_lunar_leap_yearly_day(const ReportedDayCalendar& calendar, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 30) return std::nullopt;
  for (const LunarYearMonths& months : calendar.years) {
    if (!months.known) break;
    // The leap month m sits right after the ordinary month m.
    const int slot = months.leap_month != 0 && month >= months.leap_month ? month : month - 1;
    const LunarDayOffset offset = day_of_slot(months, slot, day);
    if (offset >= calendar.offset) return offset;
  }
  return std::nullopt;
}

// A leap month counts as a month of its own here, since the step goes from slot to slot. After the
// year's last slot comes slot 0 of the next year.
std::optional<LunarDayOffset> next_lunar_monthly_day(const ReportedDayCalendar& calendar, int day) {
  if (day < 1 || day > 30 || !calendar.years[0].known) return std::nullopt;
  const LunarDayOffset this_month = day_of_slot(calendar.years[0], calendar.slot, day);
  if (this_month >= calendar.offset) return this_month;
  if (calendar.slot + 1 < calendar.years[0].month_count) return day_of_slot(calendar.years[0], calendar.slot + 1, day);
  if (!calendar.years[1].known) return std::nullopt;
  return day_of_slot(calendar.years[1], 0, day);
}

std::optional<int> days_to_dated_day(const ReportedDayCalendar& calendar, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  const SolarDate& today = calendar.date;
  if (month == today.month && day >= today.day && day <= month_days(today.year, month)) return day - today.day;
  // Also reached for a day that the reported month lacks: asked on 10 February 1995, 29 February
  // is found in 1996. Only the next occurrence of the month is tried, so a day it lacks gives an
  // empty result.
  const MonthAhead& ahead = calendar.months_ahead[month - 1];
  if (day > ahead.length) return std::nullopt;
  return ahead.days_to_first + day - 1;
}

std::optional<int> days_to_monthly_day(const SolarDate& today, int day) {
  if (day < 1 || day > 31) return std::nullopt;
  int year = today.year, month = today.month;
  if (day >= today.day && day <= month_days(year, month)) return day - today.day;
  // From 31 January 1995, day 30 starts with 0 days left, skips the 28 days of February and lands
  // on 30 March, 58 days ahead.
  int days = month_days(year, month) - today.day;  // to the end of this month
  // Of two months in a row, one has 31 days.
  for (int ahead = 0; ahead < 2; ++ahead) {
    year += month / 12;
    month = month % 12 + 1;
    if (day <= month_days(year, month)) return days + day;
    days += month_days(year, month);
  }
  return std::nullopt;
}

namespace {

std::int16_t distance(std::optional<int> days) { return days ? static_cast<std::int16_t>(*days) : NO_DISTANCE; }

// The distances from a reported day that is no day of its month, as the
// functions work them out, one by one.
DayDistances asked_distances(const ReportedDayCalendar& calendar, int most_since) {
  DayDistances distances;
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 31; ++day) {
      distances.dated_ahead[dated_slot(month, day)] = distance(days_to_dated_day(calendar, month, day));
      const std::optional<int> since = days_since(calendar, month, day);
      distances.recent_since[dated_slot(month, day)] = distance(since && *since <= most_since ? since : std::nullopt);
    }
  for (int day = 1; day <= 31; ++day)
    distances.monthly_ahead[static_cast<std::size_t>(day - 1)] = distance(days_to_monthly_day(calendar.date, day));
  return distances;
}

}  // namespace

DayDistances day_distances(const ReportedDayCalendar& calendar, int most_since) {
  const SolarDate& today = calendar.date;
  // The walk back below needs a real date to start from: from day 0, for instance, its test for
  // zero would be missed.
  if (today.day < 1 || today.day > month_days(today.year, today.month)) return asked_distances(calendar, most_since);
  DayDistances distances;
  // Each month's days from its next 1st on, then those of the reported
  // month still to come this month, as days_to_dated_day() counts them.
  for (int month = 1; month <= 12; ++month) {
    const MonthAhead& next = calendar.months_ahead[static_cast<std::size_t>(month - 1)];
    for (int day = 1; day <= 31; ++day)
      distances.dated_ahead[dated_slot(month, day)] =
          day <= next.length ? static_cast<std::int16_t>(next.days_to_first + day - 1) : NO_DISTANCE;
  }
  // Must come after the loop above, which has filled the reported month with next year's days: on
  // 15 June 1995 the slot of 15 June holds 366 until this sets it to 0.
  for (int day = today.day; day <= month_days(today.year, today.month); ++day)
    distances.dated_ahead[dated_slot(today.month, day)] = static_cast<std::int16_t>(day - today.day);
  for (int day = 1; day <= 31; ++day)
    distances.monthly_ahead[static_cast<std::size_t>(day - 1)] = distance(days_to_monthly_day(today, day));
  // The days just before the reported one, walked back: each is the latest
  // of its month and day that has come, as days_since() finds it.
  distances.recent_since.fill(NO_DISTANCE);
  SolarDate day = today;
  // From 2 March 1995 the walk marks 2 March as 0, 1 March as 1 and 28 February as 2. `most_since`
  // has to stay below 365, because a longer walk comes back to the same slots and overwrites the
  // recent days with older ones.
  for (int back = 0; back <= most_since && day.year >= EPOCH_YEAR; ++back) {
    distances.recent_since[dated_slot(day.month, day.day)] = static_cast<std::int16_t>(back);
    if (--day.day == 0) {
      if (--day.month == 0) {
        day.month = 12;
        --day.year;
      }
      // Month and year have to be settled first, since they decide the length.
      day.day = static_cast<std::int16_t>(month_days(day.year, day.month));
    }
  }
  return distances;
}

std::optional<int> days_into_next_month(const ReportedDayCalendar& calendar, int month, int day) {
  const SolarDate& today = calendar.date;
  const int next_month = today.month % 12 + 1;
  const int next_year = today.month == 12 ? today.year + 1 : today.year;
  if (month != next_month || day < 1 || day > month_days(next_year, next_month)) return std::nullopt;
  // From 15 June to 3 July: 30 - 15 + 3 = 18.
  return month_days(today.year, today.month) - today.day + day;
}

std::optional<int> days_since(const ReportedDayCalendar& calendar, int month, int day) {
  if (month < 1 || month > 12) return std::nullopt;
  for (int year = calendar.date.year; year >= calendar.date.year - 1; --year) {
    // The year test comes before the lookup because month_starts is not filled for years before
    // EPOCH_YEAR.
    if (day < 1 || day > month_days(year, month) || year < EPOCH_YEAR) return std::nullopt;
    const LunarDayOffset then = calendar.month_starts[calendar.date.year - year][month - 1] + (day - 1);
    // A day still to come this year falls through to last year's: on 15 June 1995, 1 December was
    // 196 days ago.
    if (then <= calendar.offset) return calendar.offset - then;
  }
  return std::nullopt;
}

// To be asked before solar_term_date(), which indexes the tables unchecked. The year after the
// last full one has only its first terms.
bool has_solar_term(int year, int term) {
  if (term < 1 || term > SOLAR_TERM_COUNT) return false;
  if (year == SOLAR_TERM_LAST_YEAR + 1) return term <= static_cast<int>(SOLAR_TERM_DAYS_JANUARY_2101.size());
  return year >= SOLAR_TERM_FIRST_YEAR && year <= SOLAR_TERM_LAST_YEAR;
}

SolarDate solar_term_date(int year, int term) {
  const std::uint8_t day = year == SOLAR_TERM_LAST_YEAR + 1
                               ? SOLAR_TERM_DAYS_JANUARY_2101[static_cast<std::size_t>(term - 1)]
                               : SOLAR_TERM_DAYS[year - SOLAR_TERM_FIRST_YEAR][term - 1];
  // Two terms fall in each month: 11 and 12 both give (term + 1) / 2 = 6, June.
  return SolarDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>((term + 1) / 2), day};
}

std::optional<LunarDayOffset> next_solar_term_day(const ReportedDayCalendar& calendar, int term) {
  if (term < 1 || term > SOLAR_TERM_COUNT) return std::nullopt;
  for (int year = calendar.date.year; year <= calendar.date.year + 1; ++year) {
    // Goes on rather than stopping, as the year before the first one in the table can still find
    // its term in the next.
    if (!has_solar_term(year, term)) continue;
    const LunarDayOffset offset = lunar_day_offset(solar_term_date(year, term));
    if (offset >= calendar.offset) return offset;
  }
  return std::nullopt;
}

}  // namespace lunarcal
