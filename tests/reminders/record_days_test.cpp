#include "reminders/record_days.h"

#include <gtest/gtest.h>

#include "calendar/solar_date.h"

namespace lunarcal {
namespace {

// The days whose dated and one-time records a reading may pass untold are
// exactly those on which such a record falls on no day of the stretch: a
// short stretch across a year's end, a leap February's end, a month, and
// a year.
TEST(RecordDays, TheDatedDaysOfAStretchAreThoseOnWhichDatedRecordsFall) {
  struct Stretch {
    SolarDate first;
    int count;
  };
  const Stretch stretches[] = {{{1995, 12, 20}, 30}, {{1996, 2, 27}, 5}, {{1995, 6, 1}, 30}, {{1995, 1, 1}, 365}};
  for (const Stretch& stretch : stretches) {
    const RecordDayIndex index = record_day_index(calendar_days(lunar_day_offset(stretch.first), stretch.count));
    const MonthDaySet days = dated_record_days(index);
    for (int month = -1; month <= 14; ++month) {
      for (int day = -1; day <= 33; ++day) {
        for (const RecordKind kind : {RecordKind::dated, RecordKind::one_time}) {
          const RecordRead record{kind, month, day, 0, false, 0, 0, {}};
          EXPECT_EQ(holds_day(days, month, day), !record_days(record, index).empty())
              << month << "-" << day << " in the " << stretch.count << " days from " << stretch.first.month << "-"
              << stretch.first.day;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lunarcal
