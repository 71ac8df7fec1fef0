/*
 * Checks that summarize_day turns a local date and hour into a lunar date, a weekday and the hour
 * and weekday in Beijing. The Beijing hour is the sum of the local hour, the hour offset, the
 * minute carry and summer time, brought back into 0 to 23, and its weekday moves with it. The
 * lunar date turns at hour 23, while the local weekday stays. The last test pins the rounding of
 * floor_div and floor_mod on negative sums.
 */
#include "calendar/day_summary.h"

#include <gtest/gtest.h>

namespace lunarcal {
namespace {

struct SummaryCase {
  SolarDate date;
  int hour;
  int minute_carry;
  std::int16_t summer_time;
  LunarDate lunar;
  int weekday;
  int beijing_hour;
  std::string_view beijing_weekday;
};

TEST(DaySummary, WorkedExamples) {
  // Row four sums 8 + 14 + 1 + 1 = 24, so Beijing stands at hour 0 of the next weekday.
  const SummaryCase cases[] = {
      {{1900, 1, 31}, 0, 0, 0, {1900, 1, 1}, 3, 14, "Wednesday"},
      {{1990, 1, 27}, 10, 0, 0, {1990, 1, 1}, 6, 0, "Sunday"},
      {{1990, 1, 26}, 23, 0, 0, {1990, 1, 1}, 5, 13, "Saturday"},  // Zi hour
      {{1990, 5, 24}, 8, 1, 1, {1990, 5, 1}, 4, 0, "Friday"},
      {{1990, 6, 22}, 20, 0, 0, {1990, 5, 30}, 5, 10, "Saturday"},
      {{1990, 6, 23}, 9, 0, 0, {1990, 5, 1, true}, 6, 23, "Saturday"},  // the leap fifth month
      {{1990, 7, 22}, 23, 1, 1, {1990, 6, 2}, 0, 15, "Monday"},
      {{2001, 1, 23}, 12, 0, 0, {2000, 12, 29}, 2, 2, "Wednesday"},
      {{1995, 6, 15}, 10, 0, 0, {1995, 5, 18}, 4, 0, "Friday"},
      {{1995, 6, 15}, 23, 0, 0, {1995, 5, 19}, 4, 13, "Friday"},
  };
  for (const auto& c : cases) {
    const ClockSettings settings{14, 0, c.summer_time};
    const std::optional<DaySummary> s = summarize_day(c.date, c.hour, c.minute_carry, settings);
    // Stops the test on an empty result, since the lines below read through it.
    ASSERT_TRUE(s) << c.date.year;
    EXPECT_EQ(s->lunar_date, c.lunar) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(s->weekday, c.weekday);
    EXPECT_EQ(s->weekday_name, WEEKDAY_NAMES[c.weekday]);
    EXPECT_EQ(s->beijing_hour, c.beijing_hour);
    EXPECT_EQ(s->beijing_weekday_name, c.beijing_weekday);
  }
}

TEST(DaySummary, BeijingHourSumOutsideTheDay) {
  // hour offset, local hour, carry -> Beijing hour and weekday (15 June 1995 is a Thursday)
  struct Case {
    std::int16_t hour_offset;
    int hour;
    int carry;
    int beijing_hour;
    std::string_view weekday;
  };
  const Case cases[] = {
      {14, 22, 1, 13, "Friday"},     // sum 37
      {40, 10, 0, 2, "Friday"},      // sum 50 still moves one day only
      {-12, 5, 0, 17, "Wednesday"},  // sum -7: the day before
      {-12, 12, -1, 23, "Wednesday"},
      {-12, 12, 0, 0, "Thursday"},
  };
  for (const auto& c : cases) {
    const std::optional<DaySummary> s = summarize_day({1995, 6, 15}, c.hour, c.carry, {c.hour_offset, 0, 0});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->beijing_hour, c.beijing_hour) << c.hour_offset << " " << c.hour;
    EXPECT_EQ(s->beijing_weekday_name, c.weekday) << c.hour_offset << " " << c.hour;
  }
}

TEST(DaySummary, OutsideTheTable) {
  const ClockSettings settings{14, 0, 0};
  EXPECT_FALSE(summarize_day({1900, 1, 30}, 12, 0, settings));
  // Hour 23 would lead into the first day of the table, but the solar date itself lies before it,
  // so the result stays empty.
  EXPECT_TRUE(summarize_day({1900, 1, 30}, 23, 0, settings) == std::nullopt);
  EXPECT_TRUE(summarize_day({2101, 1, 28}, 22, 0, settings));
  EXPECT_FALSE(summarize_day({2101, 1, 28}, 23, 0, settings));  // the Zi hour reaches past the table
  EXPECT_FALSE(summarize_day({2101, 1, 29}, 0, 0, settings));
}

// Plain C++ division rounds toward zero and would give 0 and -1 for -1 by 60; these must give -1
// and 59.
TEST(FloorDivision, NegativeSums) {
  EXPECT_EQ(floor_div(-1, 60), -1);
  EXPECT_EQ(floor_mod(-1, 60), 59);
  EXPECT_EQ(floor_div(-60, 60), -1);
  EXPECT_EQ(floor_mod(-60, 60), 0);
  EXPECT_EQ(floor_div(70, 60), 1);
  EXPECT_EQ(floor_mod(70, 60), 10);
}

}  // namespace
}  // namespace lunarcal
