// Conversions between day offsets and Chinese lunar dates, over the span of
// the lunar year table: offset 0 (31 January 1900, lunar 1900-01-01) to
// LAST_LUNAR_OFFSET (the last day of lunar 2100).
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>

#include "calendar/lunar_year_table.h"
#include "calendar/solar_date.h"

namespace lunarcal {

// A lunar date. A day of a leap month carries the number of the ordinary month
// that the leap month follows, and `leap`.
struct LunarDate {
  std::int16_t year = 0;   // [1900, 2100]
  std::int16_t month = 0;  // [1, 12]
  std::int16_t day = 0;    // [1, 30]
  bool leap = false;       // a day of the leap month
  friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

inline constexpr LunarDayOffset LAST_LUNAR_OFFSET =
    std::accumulate(LUNAR_YEAR_LENGTHS.begin(), LUNAR_YEAR_LENGTHS.end(), LunarDayOffset{0}) - 1;

constexpr bool in_lunar_table(LunarDayOffset offset) {
  return offset >= 0 && offset <= LAST_LUNAR_OFFSET;
}

// The lunar date of `offset`. Preconditions: in_lunar_table(offset).
constexpr LunarDate lunar_date_from_offset(LunarDayOffset offset) {
  std::int32_t remainder = offset;
  int year_index = 0;
  while (year_index < LUNAR_YEAR_COUNT && remainder > 0) remainder -= lunar_year_length(year_index++);
  if (remainder < 0) remainder += lunar_year_length(--year_index);  // [0, 384]: day within the year

  const LunarYearLayout layout = decode_lunar_year(year_index);
  int slot = 0;
  while (slot < 13 && remainder > 0) remainder -= layout.month_lengths[slot++];
  if (remainder < 0) remainder += layout.month_lengths[--slot];  // [0, 29]: day within the slot
  // The leap month takes the number of the month it follows.
  const bool leap = layout.leap_month != 0 && slot == layout.leap_month;
  if (layout.leap_month != 0 && slot >= layout.leap_month) --slot;
  return LunarDate{static_cast<std::int16_t>(LUNAR_FIRST_YEAR + year_index), static_cast<std::int16_t>(slot + 1),
                   static_cast<std::int16_t>(remainder + 1), leap};
}

// The offset of day `date.day` of month `date.month`, of its leap month when
// `date.leap`; day 30 of a month of 29 days is that month's last day. Empty
// for a day outside [1, 30], a leap month the year does not have, or a date
// outside the table.
constexpr std::optional<LunarDayOffset> offset_from_lunar_date(const LunarDate& date) {
  if (date.year < LUNAR_FIRST_YEAR || date.year > LUNAR_LAST_YEAR || date.month < 1 || date.month > 12 ||
      date.day < 1 || date.day > 30)
    return std::nullopt;
  const int year_index = date.year - LUNAR_FIRST_YEAR;
  const LunarYearLayout layout = decode_lunar_year(year_index);
  if (date.leap && layout.leap_month != date.month) return std::nullopt;
  const int slot = date.leap || (layout.leap_month != 0 && date.month > layout.leap_month) ? date.month : date.month - 1;
  std::int32_t sum = 0;
  for (int i = 0; i < year_index; ++i) sum += lunar_year_length(i);
  for (int i = 0; i < slot; ++i) sum += layout.month_lengths[i];
  const LunarDayOffset offset = sum + std::min<int>(date.day, layout.month_lengths[slot]) - 1;
  if (!in_lunar_table(offset)) return std::nullopt;
  return offset;
}

static_assert(lunar_date_from_offset(0) == LunarDate{1900, 1, 1});
static_assert(offset_from_lunar_date({1990, 1, 1}) == 32868);

}  // namespace lunarcal
