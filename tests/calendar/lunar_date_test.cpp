/*
 * Checks the conversion between day offsets, counted from 0 at 31 January 1900, and lunar dates in
 * both directions. Fixed examples cover leap months, short months and dates that name no day. One
 * test walks the whole table and compares it with an independent list of New Year dates, carrying
 * the previous day's lunar date along to prove that no day is skipped or repeated. Where a result
 * is optional, the tests with leap months and solar dates rely on day 30 of a 29-day month folding
 * onto day 29.
 */
#include "calendar/lunar_date.h"

#include <gtest/gtest.h>

#include "calendar/solar_date.h"

namespace lunarcal {
namespace {

// Lunar New Year of every year of the table, from independent lunar calendars.
constexpr SolarDate NEW_YEAR_DATES[] = {

    {1900, 1, 31}, {1901, 2, 19}, {1902, 2, 8}, {1903, 1, 29}, {1904, 2, 16}, {1905, 2, 4},
    {1906, 1, 25}, {1907, 2, 13}, {1908, 2, 2}, {1909, 1, 22}, {1910, 2, 10}, {1911, 1, 30},
    {1912, 2, 18}, {1913, 2, 6}, {1914, 1, 26}, {1915, 2, 14}, {1916, 2, 3}, {1917, 1, 23},
    {1918, 2, 11}, {1919, 2, 1}, {1920, 2, 20}, {1921, 2, 8}, {1922, 1, 28}, {1923, 2, 16},
    {1924, 2, 5}, {1925, 1, 24}, {1926, 2, 13}, {1927, 2, 2}, {1928, 1, 23}, {1929, 2, 10},
    {1930, 1, 30}, {1931, 2, 17}, {1932, 2, 6}, {1933, 1, 26}, {1934, 2, 14}, {1935, 2, 4},
    {1936, 1, 24}, {1937, 2, 11}, {1938, 1, 31}, {1939, 2, 19}, {1940, 2, 8}, {1941, 1, 27},
    {1942, 2, 15}, {1943, 2, 5}, {1944, 1, 25}, {1945, 2, 13}, {1946, 2, 2}, {1947, 1, 22},
    {1948, 2, 10}, {1949, 1, 29}, {1950, 2, 17}, {1951, 2, 6}, {1952, 1, 27}, {1953, 2, 14},
    {1954, 2, 3}, {1955, 1, 24}, {1956, 2, 12}, {1957, 1, 31}, {1958, 2, 18}, {1959, 2, 8},
    {1960, 1, 28}, {1961, 2, 15}, {1962, 2, 5}, {1963, 1, 25}, {1964, 2, 13}, {1965, 2, 2},
    {1966, 1, 21}, {1967, 2, 9}, {1968, 1, 30}, {1969, 2, 17}, {1970, 2, 6}, {1971, 1, 27},
    {1972, 2, 15}, {1973, 2, 3}, {1974, 1, 23}, {1975, 2, 11}, {1976, 1, 31}, {1977, 2, 18},
    {1978, 2, 7}, {1979, 1, 28}, {1980, 2, 16}, {1981, 2, 5}, {1982, 1, 25}, {1983, 2, 13},
    {1984, 2, 2}, {1985, 2, 20}, {1986, 2, 9}, {1987, 1, 29}, {1988, 2, 17}, {1989, 2, 6},
    {1990, 1, 27}, {1991, 2, 15}, {1992, 2, 4}, {1993, 1, 23}, {1994, 2, 10}, {1995, 1, 31},
    {1996, 2, 19}, {1997, 2, 7}, {1998, 1, 28}, {1999, 2, 16}, {2000, 2, 5}, {2001, 1, 24},
    {2002, 2, 12}, {2003, 2, 1}, {2004, 1, 22}, {2005, 2, 9}, {2006, 1, 29}, {2007, 2, 18},
    {2008, 2, 7}, {2009, 1, 26}, {2010, 2, 14}, {2011, 2, 3}, {2012, 1, 23}, {2013, 2, 10},
    {2014, 1, 31}, {2015, 2, 19}, {2016, 2, 8}, {2017, 1, 28}, {2018, 2, 16}, {2019, 2, 5},
    {2020, 1, 25}, {2021, 2, 12}, {2022, 2, 1}, {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29},
    {2026, 2, 17}, {2027, 2, 6}, {2028, 1, 26}, {2029, 2, 13}, {2030, 2, 3}, {2031, 1, 23},
    {2032, 2, 11}, {2033, 1, 31}, {2034, 2, 19}, {2035, 2, 8}, {2036, 1, 28}, {2037, 2, 15},
    {2038, 2, 4}, {2039, 1, 24}, {2040, 2, 12}, {2041, 2, 1}, {2042, 1, 22}, {2043, 2, 10},
    {2044, 1, 30}, {2045, 2, 17}, {2046, 2, 6}, {2047, 1, 26}, {2048, 2, 14}, {2049, 2, 2},
    {2050, 1, 23}, {2051, 2, 11}, {2052, 2, 1}, {2053, 2, 19}, {2054, 2, 8}, {2055, 1, 28},
    {2056, 2, 15}, {2057, 2, 4}, {2058, 1, 24}, {2059, 2, 12}, {2060, 2, 2}, {2061, 1, 21},
    {2062, 2, 9}, {2063, 1, 29}, {2064, 2, 17}, {2065, 2, 5}, {2066, 1, 26}, {2067, 2, 14},
    {2068, 2, 3}, {2069, 1, 23}, {2070, 2, 11}, {2071, 1, 31}, {2072, 2, 19}, {2073, 2, 7},
    {2074, 1, 27}, {2075, 2, 15}, {2076, 2, 5}, {2077, 1, 24}, {2078, 2, 12}, {2079, 2, 2},
    {2080, 1, 22}, {2081, 2, 9}, {2082, 1, 29}, {2083, 2, 17}, {2084, 2, 6}, {2085, 1, 26},
    {2086, 2, 14}, {2087, 2, 3}, {2088, 1, 24}, {2089, 2, 10}, {2090, 1, 30}, {2091, 2, 18},
    {2092, 2, 7}, {2093, 1, 27}, {2094, 2, 15}, {2095, 2, 5}, {2096, 1, 25}, {2097, 2, 12},
    {2098, 2, 1}, {2099, 1, 21}, {2100, 2, 9},
};

TEST(LunarDate, WorkedConversions) {
  // The fifth month of 1990 starts at 32985 and has 30 days, so its day 30 is 33014. The next
  // offset starts month 5 again with the leap mark, and 29 days later, at 33044, month 6 begins.
  const std::pair<LunarDayOffset, LunarDate> cases[] = {
      {0, {1900, 1, 1}},          {32868, {1990, 1, 1}},  {32985, {1990, 5, 1}},
      {33014, {1990, 5, 30}},     {33015, {1990, 5, 1, true}},  // the first day of the leap fifth month
      {33044, {1990, 6, 1}},      {31006, {1984, 11, 1}}, {36882, {2000, 12, 29}},
  };
  for (const auto& [offset, date] : cases) EXPECT_EQ(lunar_date_from_offset(offset), date) << offset;
}

TEST(LunarDate, OffsetFromLunarDate) {
  // The first month of 1990 has 29 days: day 29 is 32868 + 28 = 32896, day 30 gives the same
  // offset, and the second month starts at 32897. The conversion is therefore not one to one for
  // day 30.
  const std::pair<LunarDate, LunarDayOffset> cases[] = {
      {{1900, 1, 1}, 0},      {{1990, 1, 1}, 32868},  {{1990, 5, 1}, 32985},  {{1990, 6, 1}, 33044},
      {{1984, 11, 1}, 31006}, {{2000, 12, 29}, 36882},
      // Day 30 of a month of 29 days is its last day.
      {{1990, 1, 30}, 32896}, {{1990, 1, 29}, 32896}, {{1990, 2, 1}, 32897},
  };
  for (const auto& [date, offset] : cases) EXPECT_EQ(offset_from_lunar_date(date), offset) << date.year;
}

TEST(LunarDate, OutsideTheTable) {
  // Only day 30 folds onto a shorter month's end. Day 0 and days past 30 are refused, even in the
  // last month of the table, where 300 must not run on past its end.
  const LunarDate cases[] = {{1899, 12, 1}, {2101, 1, 1}, {1995, 0, 1}, {1995, 13, 1}, {1900, 1, 0},
                             {1990, 5, 31}, {2100, 12, 31}, {2100, 12, 300}};
  for (const auto& date : cases) EXPECT_FALSE(offset_from_lunar_date(date)) << date.year << "-" << date.month;
  // The last offset must survive both conversions, which shows that the upper bound belongs to the
  // table; one more is already outside.
  EXPECT_TRUE(offset_from_lunar_date(lunar_date_from_offset(LAST_LUNAR_OFFSET)));
  EXPECT_FALSE(in_lunar_table(-1));
  EXPECT_FALSE(in_lunar_table(LAST_LUNAR_OFFSET + 1));
}

// Every day of the table: the Gregorian round trip, the weekday, the lunar
// day advancing by one or starting a month, and each New Year on its date.
TEST(LunarDate, WalkEveryDayOfTheTable) {
  // The New Year list is indexed by years since the first one, so a list of another length must
  // fail the build and not the walk.
  static_assert(std::size(NEW_YEAR_DATES) == LUNAR_YEAR_COUNT);
  EXPECT_EQ(solar_date_from_offset(LAST_LUNAR_OFFSET), (SolarDate{2101, 1, 28}));
  // Read only from offset 1 on, after the first round has filled it.
  LunarDate previous{};
  int new_years = 0;
  int leap_month_days_seen = 0;
  for (LunarDayOffset offset = 0; offset <= LAST_LUNAR_OFFSET; ++offset) {
    const SolarDate solar = solar_date_from_offset(offset);
    // The Gregorian conversion is checked first, because the New Year comparison below relies on
    // this solar date.
    ASSERT_EQ(lunar_day_offset(solar), offset);
    const LunarDate lunar = lunar_date_from_offset(offset);
    ASSERT_GE(lunar.day, 1);
    ASSERT_LE(lunar.day, 30);
    if (offset > 0) {
      const bool next_day = lunar.year == previous.year && lunar.month == previous.month &&
                            lunar.day == previous.day + 1;
      // A month may end only after 29 or 30 days, so day 1 following day 28 fails here.
      const bool month_start = lunar.day == 1 && previous.day >= 29;
      ASSERT_TRUE(next_day || month_start) << offset;
      if (month_start) {
        // The month number repeats when a leap month begins: after day 30 of month 5 in 1990 comes
        // day 1 of month 5 again. The other two cases are the ordinary step to the next month and
        // the step from month 12 to month 1 of the next year.
        const bool same_month = lunar.year == previous.year && lunar.month == previous.month;  // leap month
        const bool next_month = lunar.year == previous.year && lunar.month == previous.month + 1;
        const bool next_year = lunar.year == previous.year + 1 && lunar.month == 1 && previous.month == 12;
        ASSERT_TRUE(same_month || next_month || next_year) << offset;
        // Adds one at the start of a leap month and nothing on its later days, so the total counts
        // leap months.
        leap_month_days_seen += same_month;
      }
    }
    // A leap first month would also pass this condition; the check of the year against the count
    // would then stop the test.
    if (lunar.month == 1 && lunar.day == 1) {
      // Ties the counter to the lunar year before it serves as an index: for 1990 both are 90, and
      // entry 90 is 27 January 1990.
      ASSERT_EQ(lunar.year - LUNAR_FIRST_YEAR, new_years);
      EXPECT_EQ(solar, NEW_YEAR_DATES[new_years]) << lunar.year;
      ++new_years;
    }
    // Every date converts back to the same offset, a leap month's too.
    const std::optional<LunarDayOffset> back = offset_from_lunar_date(lunar);
    // Must come before the comparison, which reads the value.
    ASSERT_TRUE(back);
    ASSERT_EQ(*back, offset);
    previous = lunar;
  }
  // Without this total, a walk that missed the last New Years would still pass the checks inside
  // the loop.
  EXPECT_EQ(new_years, LUNAR_YEAR_COUNT);
  int leap_years = 0;
  // Counts the leap years from the decoded table, apart from the walk, so that a leap month
  // dropped by the day conversion shows as a difference.
  for (int i = 0; i < LUNAR_YEAR_COUNT; ++i) leap_years += decode_lunar_year(i).leap_month != 0;
  EXPECT_EQ(leap_month_days_seen, leap_years);  // one leap month in every leap year
}

TEST(LunarDate, LeapMonthDaysCarryTheirMark) {
  // 1906 has a 30-day leap fourth month after a 29-day fourth month.
  const LunarDayOffset leap_start = *offset_from_lunar_date({1906, 4, 1, true});
  EXPECT_EQ(lunar_date_from_offset(leap_start), (LunarDate{1906, 4, 1, true}));
  // The leap month has 30 days, so its day 30 is a day of its own, 29 after its first.
  EXPECT_EQ(lunar_date_from_offset(leap_start + 29), (LunarDate{1906, 4, 30, true}));
  // Without the mark the same month number means the ordinary month, which starts its 29 days
  // earlier. Its day 30 folds onto its own last day and must not slip into the leap month that
  // follows.
  EXPECT_EQ(offset_from_lunar_date({1906, 4, 1}), leap_start - 29);
  EXPECT_EQ(offset_from_lunar_date({1906, 4, 30}), leap_start - 1);  // the ordinary month's last day
}

// A lunar day as -i names it: day 30 of a 29-day month is its last day, and a
// leap month only where the year has one.
TEST(LunarDate, OffsetOfALunarDayAndOfALeapMonthDay) {
  // The expected day is a solar date, which can be compared with a printed calendar; it is empty
  // where the lunar date names no day.
  struct Case {
    LunarDate date;
    std::optional<SolarDate> day;
  };
  const Case cases[] = {
      {{2025, 6, 1}, SolarDate{2025, 6, 25}},
      {{2025, 6, 1, true}, SolarDate{2025, 7, 25}},    // the leap sixth month
      {{2025, 6, 29, true}, SolarDate{2025, 8, 22}},
      {{2025, 6, 30, true}, SolarDate{2025, 8, 22}},   // 29 days: its last
      {{2025, 7, 1}, SolarDate{2025, 8, 23}},
      {{2025, 5, 1, true}, std::nullopt},              // 2025 has no leap fifth month
      {{2026, 12, 29}, SolarDate{2027, 2, 5}},
      {{2026, 12, 30}, SolarDate{2027, 2, 5}},         // New Year's Eve, not New Year's Day
      {{2026, 12, 31}, std::nullopt},
      {{2026, 12, 0}, std::nullopt},
      {{2100, 12, 30}, SolarDate{2101, 1, 28}},
      {{2101, 1, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<LunarDayOffset> offset = offset_from_lunar_date(c.date);
    // Compares presence first. Once both sides agree, an offset that is present means the expected
    // day is present too, so both can be read below.
    ASSERT_EQ(offset.has_value(), c.day.has_value()) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    if (offset) {
      EXPECT_EQ(solar_date_from_offset(*offset), *c.day) << c.date.year << "-" << c.date.month << "-" << c.date.day;
      // Compares the leap mark alone, since the day need not come back: day 30 of the leap sixth
      // month of 2025 returns as day 29.
      EXPECT_EQ(lunar_date_from_offset(*offset).leap, c.date.leap);
    }
  }
}

}  // namespace
}  // namespace lunarcal
