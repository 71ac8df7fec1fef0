// On which days of a stretch of the calendar each record falls: the one
// rule that the month page, the agenda and the export follow, and that the
// due selection's own quicker reckoning is tested against.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "calendar/calendar_days.h"
#include "reminders/record_read.h"

namespace lunarcal {

// The days of a stretch, indexed by the numbers that records name. Each
// list holds indices into `days`, in order.
struct RecordDayIndex {
  std::vector<CalendarDay> days;
  std::array<std::array<std::vector<int>, 32>, 13> dated;       // [month][day]
  std::array<std::vector<int>, 32> monthly;                     // [day of the month]
  std::array<std::vector<int>, 7> weekly;                       // [weekday]
  std::array<std::array<std::vector<int>, 31>, 13> lunar_yearly;  // [month][lunar day], ordinary months
  std::array<std::array<std::vector<int>, 31>, 13> lunar_leap_yearly;
  std::array<std::vector<int>, 31> lunar_monthly;  // [lunar day]
  std::array<std::vector<int>, 25> solar_terms;    // [term]
};

RecordDayIndex record_day_index(std::vector<CalendarDay> days);

// The indices of the days on which `record` falls:
// - a dated record on its day of its month, 29 February in leap years only;
// - a monthly one on its day in the months that have it;
// - a weekly one on its weekday, 0 to 6 (any other number on no day);
// - lunar yearly ones on their lunar day of the ordinary month, or for LL
//   of the leap month in the years that have it; lunar monthly ones in
//   every lunar month, leap months too. Day 30 of a month of 29 days is its
//   29th;
// - a solar-term record on the day its term begins;
// - a one-time record on its next day only, and on none once it has passed.
// Urgent records fall on no day: they stand before all days.
std::span<const int> record_days(const RecordRead& record, const RecordDayIndex& index);

// The month and day numbers on which a dated or a one-time record falls on
// some day of the index: one of any other numbers falls on none.
MonthDaySet dated_record_days(const RecordDayIndex& index);

}  // namespace lunarcal
