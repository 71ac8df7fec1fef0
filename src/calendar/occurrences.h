// When a yearly lunar day, a monthly lunar day or a solar term comes next,
// counted from a reported day. The lunar months around that day are worked
// out once, so that a reminder file of many lunar records costs one lookup
// each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "calendar/lunar_date.h"
#include "calendar/solar_date.h"

namespace lunarcal {

// The months of one lunar year in calendar order: the offset of each month's
// first day, with the first day of the next year after the last month.
struct LunarYearMonths {
  bool known = false;  // the year lies in the lunar year table
  int year = 0;        // the lunar year
  int leap_month = 0;  // [0, 12]
  int month_count = 0;  // 12, or 13 with a leap month
  std::array<LunarDayOffset, 14> first_days{};
};

// A month's next 1st after the reported day (the reported month's own: next
// year's), as days from that day, and its length then.
struct MonthAhead {
  int days_to_first = 0;
  int length = 0;
};

struct ReportedDayCalendar {
  SolarDate date;
  LunarDayOffset offset = 0;
  int slot = 0;  // the month of the day in its lunar year, in calendar order
  // The lunar year of the day and the year after it.
  std::array<LunarYearMonths, 2> years{};
  // The offsets of the first days of the twelve months of the day's
  // Gregorian year and of the year before it, so that a record's day is
  // placed without a calendar walk.
  std::array<std::array<LunarDayOffset, 12>, 2> month_starts{};
  std::array<MonthAhead, 12> months_ahead{};  // [month - 1]
};

// Works out the lunar months around `date`. Preconditions: has_day_number(date).
ReportedDayCalendar reported_day_calendar(const SolarDate& date);

// The lunar day of the reported day, told apart from the ordinary month when
// it lies in a leap month.
struct LunarDayInfo {
  int year = 0;
  int month = 0;  // [1, 12]: the ordinary month, or the one a leap month follows
  int day = 0;    // [1, 30]
  bool leap_month = false;
  int month_length = 0;  // 29 or 30
};

// Preconditions: the reported day lies in the lunar year table.
LunarDayInfo lunar_day_info(const ReportedDayCalendar& calendar);

// The first day on or after the reported day that is day `day` of the
// ordinary lunar month `month` (never its leap month); day 30 of a month of
// 29 days is its last day. Empty for a month outside [1, 12], a day outside
// [1, 30], or when the day lies outside the lunar year table.
std::optional<LunarDayOffset> next_lunar_yearly_day(const ReportedDayCalendar& calendar, int month, int day);

// The same for day `day` of the leap month `month` in years that have one,
// and of the ordinary month `month` in the others.
std::optional<LunarDayOffset> next_lunar_leap_yearly_day(const ReportedDayCalendar& calendar, int month, int day);

// The first day on or after the reported day that is day `day` of a lunar
// month, leap months included; day 30 of a month of 29 days is its last day.
std::optional<LunarDayOffset> next_lunar_monthly_day(const ReportedDayCalendar& calendar, int day);

// The first day on or after the reported day on which solar term `term`
// (1 Minor Cold ... 24 Winter Solstice) begins, in Beijing time. Empty for a
// term outside [1, 24] or a year past the table of terms.
std::optional<LunarDayOffset> next_solar_term_day(const ReportedDayCalendar& calendar, int term);

// Days from the reported day to the next `day` of `month` (today itself
// counts), this year or the next: 29 February only in a leap year. Empty
// for a month outside [1, 12] or a day its month never has in those years.
std::optional<int> days_to_dated_day(const ReportedDayCalendar& calendar, int month, int day);

// Days from `today` to the next day `day` of a month that has that day
// (today itself counts): a monthly day 31 skips the months of 30 days. Empty
// for a day outside [1, 31].
std::optional<int> days_to_monthly_day(const SolarDate& today, int day);

// days_to_dated_day(), days_to_monthly_day() and the smaller answers of
// days_since() of one reported day for every month and day of a month,
// worked out once, so that a reading of many records looks each up.
// NO_DISTANCE lies beyond any count of lead days.
inline constexpr std::int16_t NO_DISTANCE = INT16_MAX;
struct DayDistances {
  std::array<std::int16_t, 13 * 32> dated_ahead{};   // by dated_slot()
  std::array<std::int16_t, 31> monthly_ahead{};      // by day - 1
  std::array<std::int16_t, 13 * 32> recent_since{};  // by dated_slot()
};

// The place of a month [1, 12] and day [1, 31] in the tables of DayDistances:
// 32 places a month, so that it is found with a shift.
constexpr std::size_t dated_slot(int month, int day) { return static_cast<std::size_t>(month * 32 + day); }

// Whether the tables have a place for `month` and `day`.
constexpr bool has_dated_slot(int month, int day) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

// The distances from the reported day of `calendar`; days_since() only
// where it is at most `most_since`.
DayDistances day_distances(const ReportedDayCalendar& calendar, int most_since);

inline std::optional<int> looked_up_days(std::span<const std::int16_t> table, std::size_t at) {
  const int days = table[at];
  if (days == NO_DISTANCE) return std::nullopt;
  return days;
}

// days_to_dated_day() of the reported day of `distances`.
inline std::optional<int> dated_days_ahead(const DayDistances& distances, int month, int day) {
  if (!has_dated_slot(month, day)) return std::nullopt;
  return looked_up_days(distances.dated_ahead, dated_slot(month, day));
}

// Whether dated_days_ahead() is at most `lead_days`, which lies below
// NO_DISTANCE, in one look.
inline bool dated_day_within(const DayDistances& distances, int month, int day, int lead_days) {
  if (!has_dated_slot(month, day)) return false;
  return distances.dated_ahead[dated_slot(month, day)] <= lead_days;
}

// days_to_monthly_day() of the reported day of `distances`.
inline std::optional<int> monthly_days_ahead(const DayDistances& distances, int day) {
  if (day < 1 || day > 31) return std::nullopt;
  return looked_up_days(distances.monthly_ahead, static_cast<std::size_t>(day - 1));
}

// The same of monthly_days_ahead().
inline bool monthly_day_within(const DayDistances& distances, int day, int lead_days) {
  return day >= 1 && day <= 31 && distances.monthly_ahead[static_cast<std::size_t>(day - 1)] <= lead_days;
}

// days_since() of the reported day of `distances`, where it is at most the
// most it was made for.
inline std::optional<int> recent_days_since(const DayDistances& distances, int month, int day) {
  if (!has_dated_slot(month, day)) return std::nullopt;
  return looked_up_days(distances.recent_since, dated_slot(month, day));
}

// Days from the reported day to day `day` of `month` when that month is the
// one after the reported day's (December runs on into January); empty for any
// other month or a day outside that month.
std::optional<int> days_into_next_month(const ReportedDayCalendar& calendar, int month, int day);

// Days from the last day `day` of `month` (on or before the reported day) to
// the reported day: 0 on that day itself. Empty for a month outside [1, 12]
// or a day outside its month.
std::optional<int> days_since(const ReportedDayCalendar& calendar, int month, int day);

// The day of solar term `term` in `year`. Preconditions:
// has_solar_term(year, term).
SolarDate solar_term_date(int year, int term);

// Whether the solar term tables hold term `term` of `year`: 1900 to 2100,
// and the two terms of January 2101.
bool has_solar_term(int year, int term);

}  // namespace lunarcal
