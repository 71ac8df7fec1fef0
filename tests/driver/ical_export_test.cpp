// The time stamp of the export: the clock's local time as UTC, across the
// ends of days, months and years either way.
#include "driver/ical_export.h"

#include <gtest/gtest.h>

namespace lunarcal {
namespace {

TEST(IcalExport, TheStampIsTheLocalTimeInUtc) {
  struct Case {
    ClockReading now;
    const char* stamp;
  };
  const Case cases[] = {
      {{{2026, 12, 22}, {10, 40, 12, 0}, 0}, "20261222T104012Z"},
      {{{2026, 12, 22}, {1, 0, 0, 0}, 8 * 3600}, "20261221T170000Z"},      // Beijing, before UTC's midnight
      {{{2027, 1, 1}, {3, 30, 0, 0}, 8 * 3600}, "20261231T193000Z"},       // and back over the year's end
      {{{2026, 12, 31}, {20, 0, 59, 0}, -6 * 3600}, "20270101T020059Z"},  // west of Greenwich, into the next year
      {{{2028, 3, 1}, {0, 15, 0, 0}, 3600}, "20280229T231500Z"},           // into a leap day
  };
  for (const Case& c : cases) EXPECT_EQ(ical_stamp(c.now), c.stamp) << c.stamp;
}

}  // namespace
}  // namespace lunarcal
