// Gregorian day counting: a SolarDate becomes a DayNumber (days since
// 1 January 1201) and a LunarDayOffset (days since 31 January 1900, the first
// day of the lunar year table), and an offset becomes a SolarDate again.
#pragma once

#include <cstdint>
#include <optional>
#include <array>

namespace lunarcal {

struct SolarDate {
  std::int16_t year = 0;
  std::int16_t month = 0;  // [1, 12]
  std::int16_t day = 0;    // [1, 31]; other values count on from the month's first day
  friend bool operator==(const SolarDate&, const SolarDate&) = default;
};

using DayNumber = std::int32_t;
using LunarDayOffset = std::int32_t;

inline constexpr std::int16_t EPOCH_YEAR = 1201;
inline constexpr SolarDate LUNAR_EPOCH_DATE{1900, 1, 31};
inline constexpr DayNumber LUNAR_EPOCH_DAY_NUMBER = 255334;
inline constexpr std::array<std::int16_t, 12> GREGORIAN_MONTH_DAYS{31, 28, 31, 30, 31, 30,
                                                                   31, 31, 30, 31, 30, 31};
inline constexpr std::uint32_t MEAN_YEAR_DAYS_X10000 = 3652425;
// The last offset whose year estimate still fits in 32 unsigned bits (2 December 2376).
inline constexpr LunarDayOffset LAST_CONVERTIBLE_OFFSET = 429495 - LUNAR_EPOCH_DAY_NUMBER;

constexpr bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int year_days(int year) { return is_leap_year(year) ? 366 : 365; }

// Days of `month` in `year`. Preconditions: month is in [1, 12].
constexpr int month_days(int year, int month) {
  return GREGORIAN_MONTH_DAYS[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

// The day after `date`. Preconditions: date is a day of its month.
constexpr SolarDate day_after(SolarDate date) {
  if (date.day < month_days(date.year, date.month)) {
    ++date.day;
  } else if (date.month < 12) {
    ++date.month;
    date.day = 1;
  } else {
    ++date.year;
    date.month = 1;
    date.day = 1;
  }
  return date;
}

// True when day_number() accepts the date: a year from 1201 on and a month in
// [1, 12]. The day is free: day 0 is the last day of the month before, day 32 of
// January is 1 February.
constexpr bool has_day_number(const SolarDate& date) {
  return date.year >= EPOCH_YEAR && date.month >= 1 && date.month <= 12;
}

// The DayNumber of `date`. Preconditions: has_day_number(date).
constexpr DayNumber day_number(const SolarDate& date) {
  const std::int32_t b = date.year - EPOCH_YEAR;             // [0, 31566]
  DayNumber n = 365 * b + b / 4 - b / 100 + b / 400;         // 1 January of date.year
  for (int m = 1; m < date.month; ++m) n += GREGORIAN_MONTH_DAYS[m - 1];
  if (date.month > 2 && is_leap_year(date.year)) n += 1;
  return n + date.day - 1;
}

// The LunarDayOffset of `date`. Preconditions: has_day_number(date).
constexpr LunarDayOffset lunar_day_offset(const SolarDate& date) {
  return day_number(date) - LUNAR_EPOCH_DAY_NUMBER;
}

// The weekday of the day `offset`, 0 = Sunday: offset 0 was a Wednesday.
constexpr int weekday_of_offset(LunarDayOffset offset) { return (offset % 7 + 10) % 7; }

// The weekday of `date`. Preconditions: has_day_number(date).
constexpr int weekday_of(const SolarDate& date) { return weekday_of_offset(lunar_day_offset(date)); }

// The SolarDate of `offset`, the exact inverse of lunar_day_offset().
// Preconditions: offset is in [0, LAST_CONVERTIBLE_OFFSET].
constexpr SolarDate solar_date_from_offset(LunarDayOffset offset) {
  const DayNumber d = offset + LUNAR_EPOCH_DAY_NUMBER;
  // The estimate of the year is at most one year off.
  const std::uint32_t estimate =
      static_cast<std::uint32_t>(d + 1) * 10000u / MEAN_YEAR_DAYS_X10000;
  int year = static_cast<int>(estimate) + EPOCH_YEAR;
  int r = d - day_number(SolarDate{static_cast<std::int16_t>(year), 1, 1}) + 1;  // day of year from 1
  if (r < 1) {
    --year;
    r += year_days(year);
  } else if (r > year_days(year)) {
    r -= year_days(year);
    ++year;
  }
  int month = 1;
  while (r > month_days(year, month)) {
    r -= month_days(year, month);
    ++month;
  }
  return SolarDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                   static_cast<std::int16_t>(r)};
}

static_assert(day_number({1201, 1, 1}) == 0);
static_assert(day_number(LUNAR_EPOCH_DATE) == LUNAR_EPOCH_DAY_NUMBER);
static_assert(lunar_day_offset({1995, 6, 15}) == 34833);
static_assert(solar_date_from_offset(0) == LUNAR_EPOCH_DATE);

}  // namespace lunarcal
