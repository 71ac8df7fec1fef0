#include "driver/report.h"

#include <gtest/gtest.h>

namespace lunarcal {
namespace {

// The report lines keep their bytes: numbers of one digit get their zero,
// and the label follows the summer-time flag.
TEST(ReportLines, PutEveryNumberInItsPlaceWithItsZeros) {
  DaySummary summary;
  summary.lunar_date = LunarDate{1995, 5, 8, false};
  summary.weekday_name = "Thursday";
  summary.beijing_hour = 4;
  summary.beijing_weekday_name = "Friday";
  EXPECT_EQ(date_line(SolarDate{1995, 6, 5}, summary),
            "Solar : 06-05-1995;         Lunar : 05-08-1995;   Thursday\n");
  const ClockTime clock{9, 7, 3, 5};
  EXPECT_EQ(time_line(23, clock, 7, summary, false),
            "Local Time: 23:07:03.05;    Beijing Winter Time:  Friday, 04:07:03.05\n");
  EXPECT_EQ(time_line(0, clock, 59, summary, true),
            "Local Time: 00:07:03.05;    Beijing Summer Time:  Friday, 04:59:03.05\n");
}

}  // namespace
}  // namespace lunarcal
