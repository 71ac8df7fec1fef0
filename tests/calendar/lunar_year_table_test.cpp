#include "calendar/lunar_year_table.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace lunarcal {
namespace {

std::vector<int> slots(const LunarYearLayout& layout) {
  return {layout.month_lengths.begin(), layout.month_lengths.end()};
}

TEST(LunarYearTable, CoversTheYears1900To2100) {
  EXPECT_EQ(LUNAR_YEAR_COUNT, 201);
  EXPECT_EQ(LUNAR_LAST_YEAR, 2100);
}

struct LayoutCase {
  int year;
  int leap_month;
  std::vector<int> slots;
};

TEST(LunarYearTable, DecodesMonthsInCalendarOrder) {
  const LayoutCase cases[] = {
      {1900, 8, {29, 30, 29, 29, 30, 29, 30, 30, 29, 30, 30, 29, 30}},
      {1901, 0, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29, 0}},
      {1984, 10, {30, 29, 30, 30, 29, 29, 30, 29, 29, 30, 29, 30, 30}},
      {1990, 5, {29, 30, 29, 29, 30, 29, 29, 30, 29, 30, 30, 30, 30}},
  };
  for (const auto& c : cases) {
    const LunarYearLayout layout = decode_lunar_year(c.year - LUNAR_FIRST_YEAR);
    EXPECT_EQ(layout.leap_month, c.leap_month) << c.year;
    EXPECT_EQ(slots(layout), c.slots) << c.year;
  }
}

TEST(LunarYearTable, YearTotals) {
  const std::pair<int, int> cases[] = {{1900, 384}, {1901, 354}, {1925, 385}, {1944, 385}, {1965, 353},
                                       {1903, 383}, {1930, 383}, {1957, 383}, {1993, 383}};
  for (const auto& [year, total] : cases) EXPECT_EQ(lunar_year_length(year - LUNAR_FIRST_YEAR), total) << year;

  int first_101 = 0, leap_years = 0;
  for (int i = 0; i < 101; ++i) {
    first_101 += lunar_year_length(i);
    leap_years += decode_lunar_year(i).leap_month != 0;
  }
  EXPECT_EQ(first_101, 36883);
  EXPECT_EQ(leap_years, 37);
}

TEST(LunarYearTable, EveryYearIsConsistent) {
  for (int i = 0; i < LUNAR_YEAR_COUNT; ++i) {
    const LunarYearLayout layout = decode_lunar_year(i);
    const int sum = std::accumulate(layout.month_lengths.begin(), layout.month_lengths.end(), 0);
    EXPECT_EQ(sum, lunar_year_length(i)) << 1900 + i;
    const bool leap = layout.leap_month != 0;
    EXPECT_GE(sum, leap ? 383 : 353) << 1900 + i;
    EXPECT_LE(sum, leap ? 385 : 355) << 1900 + i;
    EXPECT_EQ(LUNAR_YEAR_TABLE[i] >> 17, 0u) << 1900 + i;
    if (!leap) {
      EXPECT_EQ(LUNAR_YEAR_TABLE[i] >> 16, 0u) << 1900 + i;
    }
  }
}

}  // namespace
}  // namespace lunarcal
