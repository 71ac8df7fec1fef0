/*
 * Checks the packed table of lunar years against known layouts, known year lengths, rules that
 * hold for each year, and a data file. A layout holds thirteen month lengths in calendar order,
 * with the leap month right after the ordinary month of the same number and 0 in the last slot of
 * a year without one. The comparison with the data file unpacks the records with its own
 * arithmetic, so a mistake in decode_lunar_year cannot hide in both sides.
 */
#include "calendar/lunar_year_table.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_files.h"

namespace lunarcal {
namespace {

// Copies the lengths into a vector so that they compare directly with the expected lists.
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

  // The 101 years 1900 to 2000 hold 36883 days, so the last day of lunar 2000 has offset 36882.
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
    // Twelve months with five to seven of 30 days give 353 to 355 days; a leap month brings the
    // range to 383 to 385.
    EXPECT_GE(sum, leap ? 383 : 353) << 1900 + i;
    EXPECT_LE(sum, leap ? 385 : 355) << 1900 + i;
    // An entry uses no bit above 16, and bit 16 must stay clear in a year without a leap month.
    EXPECT_EQ(LUNAR_YEAR_TABLE[i] >> 17, 0u) << 1900 + i;
    if (!leap) {
      EXPECT_EQ(LUNAR_YEAR_TABLE[i] >> 16, 0u) << 1900 + i;
    }
  }
}

// A year as the data file gives it: its months in order, the leap month and
// its New Year.
struct DataYear {
  int year = 0;
  int leap_month = 0;              // 0: none
  std::vector<int> ordinary;       // days of months 1..12
  int leap_days = 0;               // days of the leap month
};

// Decodes the data file's packing on its own: bit 16 - m is month m, bit 16
// the leap month's length, bits 0-3 the leap month.
std::vector<DataYear> data_file_years() {
  std::vector<DataYear> years;
  for (const std::string& line : data_file_lines("lunar-years-1900-2100.txt")) {
    std::istringstream fields(line);
    DataYear y;
    std::string hex;
    fields >> y.year >> hex;
    const unsigned long record = std::stoul(hex, nullptr, 16);
    y.leap_month = static_cast<int>(record % 16);
    // Month 1 is bit 15 and month 12 bit 4. A record of 0x04BD8 gives leap month 8, 29 days for
    // month 1 and 30 for month 2.
    for (int m = 1; m <= 12; ++m) y.ordinary.push_back((record >> (16 - m)) % 2 == 1 ? 30 : 29);
    if (y.leap_month != 0) y.leap_days = (record >> 16) % 2 == 1 ? 30 : 29;
    years.push_back(y);
  }
  return years;
}

TEST(LunarYearTable, AgreesWithTheDataFileInEveryYear) {
  const std::vector<DataYear> years = data_file_years();
  // Stops here on a different count, because positions in the file serve as table indexes below.
  ASSERT_EQ(years.size(), static_cast<std::size_t>(LUNAR_YEAR_COUNT));
  for (std::size_t i = 0; i < years.size(); ++i) {
    const DataYear& y = years[i];
    ASSERT_EQ(y.year, LUNAR_FIRST_YEAR + static_cast<int>(i));
    // The months in calendar order: the leap month right after its ordinary month.
    std::vector<int> expected;
    for (int m = 1; m <= 12; ++m) {
      expected.push_back(y.ordinary[m - 1]);
      if (m == y.leap_month) expected.push_back(y.leap_days);
    }
    // Fills the thirteenth slot, as the decoded layout does.
    if (y.leap_month == 0) expected.push_back(0);
    const LunarYearLayout layout = decode_lunar_year(static_cast<int>(i));
    EXPECT_EQ(layout.leap_month, y.leap_month) << y.year;
    EXPECT_EQ(slots(layout), expected) << y.year;
  }
}

}  // namespace
}  // namespace lunarcal
