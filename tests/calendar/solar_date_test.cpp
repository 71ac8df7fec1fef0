/*
 * Checks the Gregorian day count, which starts with 0 on 1 January 1201, and the way back from
 * lunar day offsets to solar dates. Fixed dates pin the count and its leap rules. A long walk then
 * compares each converted offset with a calendar advanced by hand, so that the conversion is not
 * tested only against its own inverse.
 */
#include "calendar/solar_date.h"

#include <gtest/gtest.h>

namespace lunarcal {
namespace {

struct DayNumberCase {
  SolarDate date;
  DayNumber expected;
};

TEST(DayNumber, KnownDates) {
  const DayNumberCase cases[] = {
      {{1201, 1, 1}, 0},
      {{1900, 1, 31}, 255334},
      {{1995, 6, 15}, 290167},
  };
  for (const auto& c : cases) EXPECT_EQ(day_number(c.date), c.expected) << c.date.year;
}

// Pairs of dates one day apart: leap rules of 1900 and 2000, and days outside
// their month that count on.
TEST(DayNumber, ConsecutiveDays) {
  // Day 0 of June counts as 31 May, and day 31 of June as 1 July.
  const std::pair<SolarDate, SolarDate> cases[] = {
      {{1900, 2, 28}, {1900, 3, 1}},   {{1999, 12, 31}, {2000, 1, 1}}, {{2000, 2, 28}, {2000, 2, 29}},
      {{2000, 2, 29}, {2000, 3, 1}},   {{1995, 6, 30}, {1995, 6, 31}}, {{1995, 5, 30}, {1995, 6, 0}},
      {{2100, 2, 28}, {2100, 3, 1}},
  };
  for (const auto& [before, after] : cases)
    EXPECT_EQ(day_number(before) + 1, day_number(after)) << before.year << "-" << before.month;
  EXPECT_EQ(day_number({1995, 6, 31}), day_number({1995, 7, 1}));
}

TEST(DayNumber, RangeCheck) {
  EXPECT_TRUE(has_day_number({1201, 1, 1}));
  EXPECT_FALSE(has_day_number({1200, 12, 31}));
  EXPECT_FALSE(has_day_number({1995, 0, 1}));
  EXPECT_FALSE(has_day_number({1995, 13, 1}));
  // Only the year and month decide here: day 40 of June is accepted, because days outside their
  // month count on.
  EXPECT_TRUE(has_day_number({1995, 6, 40}));
}

TEST(SolarDateFromOffset, YearEstimateCorrections) {
  // The estimate falls one year short on the first three, overshoots on the last.
  const std::pair<LunarDayOffset, SolarDate> cases[] = {
      {0, {1900, 1, 31}},     {1065, {1903, 1, 1}},   {13118, {1936, 1, 1}},
      {23345, {1964, 1, 1}},  {36859, {2000, 12, 31}}, {36882, {2001, 1, 23}},
  };
  for (const auto& [offset, date] : cases) {
    EXPECT_EQ(solar_date_from_offset(offset), date) << offset;
    EXPECT_EQ(lunar_day_offset(date), offset);
  }
}

TEST(SolarDateFromOffset, RoundTripUpToTheLastConvertibleDay) {
  SolarDate expected = LUNAR_EPOCH_DATE;
  for (LunarDayOffset offset = 0; offset <= LAST_CONVERTIBLE_OFFSET; ++offset) {
    const SolarDate date = solar_date_from_offset(offset);
    ASSERT_EQ(date, expected) << offset;
    ASSERT_EQ(lunar_day_offset(date), offset);
    // The next calendar day, walked by hand.
    if (++expected.day > month_days(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
  // The convertible range runs far past the lunar table, which ends in January 2101.
  EXPECT_EQ(solar_date_from_offset(LAST_CONVERTIBLE_OFFSET), (SolarDate{2376, 12, 2}));
}

}  // namespace
}  // namespace lunarcal
