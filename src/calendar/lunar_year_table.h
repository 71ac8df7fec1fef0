// The lunar year table: one packed record for each lunar year 1900 to 2100,
// the day total of every year, and the decoding of one year into its months in
// calendar order.
//
// A record uses its 17 low bits:
//   bits 0-3   the leap month L (0 = none; the leap month follows ordinary month L)
//   bits 4-15  ordinary month m at bit 16 - m: 1 = 30 days, 0 = 29 days
//   bit 16     the leap month's length (1 = 30 days; 0 when L = 0)
#pragma once

#include <array>
#include <cstdint>

namespace lunarcal {

using LunarYearRecord = std::uint32_t;

inline constexpr std::int16_t LUNAR_FIRST_YEAR = 1900;
inline constexpr std::array<std::int16_t, 2> LUNAR_MONTH_DAYS{29, 30};

// The records of the lunar years 1900 to 2100, in year order.
inline constexpr LunarYearRecord LUNAR_YEAR_TABLE[] = {
    /* 1900 */ 0x04BD8, 0x04AE0, 0x0A570, 0x054D5, 0x0D260, 0x0D950, 0x16554, 0x056A0, 0x09AD0, 0x055D2,
    /* 1910 */ 0x04AE0, 0x0A5B6, 0x0A4D0, 0x0D250, 0x1D255, 0x0B540, 0x0D6A0, 0x0ADA2, 0x095B0, 0x14977,
    /* 1920 */ 0x04970, 0x0A4B0, 0x0B4B5, 0x06A50, 0x06D40, 0x1AB54, 0x02B60, 0x09570, 0x052F2, 0x04970,
    /* 1930 */ 0x06566, 0x0D4A0, 0x0EA50, 0x06E95, 0x05AD0, 0x02B60, 0x186E3, 0x092E0, 0x1C8D7, 0x0C950,
    /* 1940 */ 0x0D4A0, 0x1D8A6, 0x0B550, 0x056A0, 0x1A5B4, 0x025D0, 0x092D0, 0x0D2B2, 0x0A950, 0x0B557,
    /* 1950 */ 0x06CA0, 0x0B550, 0x15355, 0x04DA0, 0x0A5D0, 0x14573, 0x052D0, 0x0A9A8, 0x0E950, 0x06AA0,
    /* 1960 */ 0x0AEA6, 0x0AB50, 0x04B60, 0x0AAE4, 0x0A570, 0x05260, 0x0F263, 0x0D950, 0x05B57, 0x056A0,
    /* 1970 */ 0x096D0, 0x04DD5, 0x04AD0, 0x0A4D0, 0x0D4D4, 0x0D250, 0x0D558, 0x0B540, 0x0B5A0, 0x195A6,
    /* 1980 */ 0x095B0, 0x049B0, 0x0A974, 0x0A4B0, 0x0B27A, 0x06A50, 0x06D40, 0x0AF46, 0x0AB60, 0x09570,
    /* 1990 */ 0x04AF5, 0x04970, 0x064B0, 0x074A3, 0x0EA50, 0x06B58, 0x055C0, 0x0AB60, 0x096D5, 0x092E0,
    /* 2000 */ 0x0C960, 0x0D954, 0x0D4A0, 0x0DA50, 0x07552, 0x056A0, 0x0ABB7, 0x025D0, 0x092D0, 0x0CAB5,
    /* 2010 */ 0x0A950, 0x0B4A0, 0x0BAA4, 0x0AD50, 0x055D9, 0x04BA0, 0x0A5B0, 0x15176, 0x052B0, 0x0A930,
    /* 2020 */ 0x07954, 0x06AA0, 0x0AD50, 0x05B52, 0x04B60, 0x0A6E6, 0x0A4E0, 0x0D260, 0x0EA65, 0x0D530,
    /* 2030 */ 0x05AA0, 0x076A3, 0x096D0, 0x04AFB, 0x04AD0, 0x0A4D0, 0x1D0B6, 0x0D250, 0x0D520, 0x0DD45,
    /* 2040 */ 0x0B5A0, 0x056D0, 0x055B2, 0x049B0, 0x0A577, 0x0A4B0, 0x0AA50, 0x1B255, 0x06D20, 0x0ADA0,
    /* 2050 */ 0x14B63, 0x09370, 0x049F8, 0x04970, 0x064B0, 0x168A6, 0x0EA50, 0x06B20, 0x1A6C4, 0x0AAE0,
    /* 2060 */ 0x092E0, 0x0D2E3, 0x0C960, 0x0D557, 0x0D4A0, 0x0DA50, 0x05D55, 0x056A0, 0x0A6D0, 0x055D4,
    /* 2070 */ 0x052D0, 0x0A9B8, 0x0A950, 0x0B4A0, 0x0B6A6, 0x0AD50, 0x055A0, 0x0ABA4, 0x0A5B0, 0x052B0,
    /* 2080 */ 0x0B273, 0x06930, 0x07337, 0x06AA0, 0x0AD50, 0x14B55, 0x04B60, 0x0A570, 0x054E4, 0x0D160,
    /* 2090 */ 0x0E968, 0x0D520, 0x0DAA0, 0x16AA6, 0x056D0, 0x04AE0, 0x0A9D4, 0x0A2D0, 0x0D150, 0x0F252,
    /* 2100 */ 0x0D520,
};

inline constexpr int LUNAR_YEAR_COUNT = static_cast<int>(std::size(LUNAR_YEAR_TABLE));
inline constexpr std::int16_t LUNAR_LAST_YEAR = LUNAR_FIRST_YEAR + LUNAR_YEAR_COUNT - 1;

// One decoded year: 13 month slots in the order the months occur, and the leap
// month number. Without a leap month slot 12 is 0; with leap month L, slot L
// holds the leap month, so ordinary month m sits in slot m - 1 for m <= L and
// in slot m for m > L.
struct LunarYearLayout {
  std::array<std::int16_t, 13> month_lengths{};
  std::int16_t leap_month = 0;  // [0, 12]
};

// The layout of the year `year_index` (lunar year - 1900).
// Preconditions: year_index is in [0, LUNAR_YEAR_COUNT).
constexpr LunarYearLayout decode_lunar_year(int year_index) {
  const LunarYearRecord record = LUNAR_YEAR_TABLE[year_index];
  LunarYearLayout layout;
  layout.leap_month = static_cast<std::int16_t>(record & 0xF);
  const int leap = layout.leap_month;
  if (leap != 0) layout.month_lengths[leap] = LUNAR_MONTH_DAYS[(record >> 16) & 1];
  // Bits 4, 5, ... 15 hold months 12, 11, ... 1; they fill the slots from the
  // back, passing over the leap month's slot.
  int slot = leap == 0 ? 11 : 12;
  for (int bit = 4; bit <= 15; ++bit, --slot) {
    if (leap != 0 && slot == leap) --slot;
    layout.month_lengths[slot] = LUNAR_MONTH_DAYS[(record >> bit) & 1];
  }
  return layout;
}

// The days of the year that `record` describes: 353 to 355, or 383 to 385
// with a leap month.
constexpr std::int16_t record_day_total(LunarYearRecord record) {
  int total = 0;
  if ((record & 0xF) != 0) total += LUNAR_MONTH_DAYS[(record >> 16) & 1];
  for (int bit = 4; bit <= 15; ++bit) total += LUNAR_MONTH_DAYS[(record >> bit) & 1];
  return static_cast<std::int16_t>(total);
}

// The day totals of all years, computed once when the program is built.
inline constexpr auto LUNAR_YEAR_LENGTHS = [] {
  std::array<std::int16_t, LUNAR_YEAR_COUNT> lengths{};
  for (int i = 0; i < LUNAR_YEAR_COUNT; ++i) lengths[i] = record_day_total(LUNAR_YEAR_TABLE[i]);
  return lengths;
}();

// The year's entry of the year totals. Preconditions: year_index is in
// [0, LUNAR_YEAR_COUNT).
constexpr std::int16_t lunar_year_length(int year_index) { return LUNAR_YEAR_LENGTHS[year_index]; }

static_assert(lunar_year_length(0) == 384);
static_assert(lunar_year_length(1) == 354);

}  // namespace lunarcal
