/*
 * Finds the days a record falls on by lookup instead of by going through the calendar.
 * record_day_index files the position of each day under the numbers that records use, and
 * record_days picks the list that fits a record's kind. The returned spans look into the index, so
 * it must outlive them and stay unchanged.
 */
#include "reminders/record_days.h"

namespace lunarcal {
namespace {

// The list at `at` of `lists`, none for a number outside it.
template <typename Lists>
std::span<const int> list_at(const Lists& lists, int at) {
  // Tested before the cast, which would turn a negative number into a huge index. Weekday 7 finds
  // no list among the seven.
  if (at < 0 || at >= static_cast<int>(lists.size())) return {};
  return lists[static_cast<std::size_t>(at)];
}

// Months index the table directly, so slot 0 is refused here and a table of 13 serves months 1 to
// 12.
template <typename Table>
std::span<const int> list_at(const Table& table, int month, int day) {
  if (month < 1 || month >= static_cast<int>(table.size())) return {};
  return list_at(table[static_cast<std::size_t>(month)], day);
}

}  // namespace

RecordDayIndex record_day_index(std::vector<CalendarDay> days) {
  RecordDayIndex index;
  index.days = std::move(days);
  // Going upwards keeps each list in calendar order, which one-time records rely on.
  for (int i = 0; i < static_cast<int>(index.days.size()); ++i) {
    const CalendarDay& day = index.days[static_cast<std::size_t>(i)];
    index.dated[day.date.month][day.date.day].push_back(i);
    index.monthly[day.date.day].push_back(i);
    index.weekly[day.weekday].push_back(i);
    const LunarDayInfo& lunar = day.lunar;
    // The last day of a month of 29 days stands for its 30th too.
    const bool short_month_end = lunar.month_length == 29 && lunar.day == 29;
    // Day 29 of a 29-day month is filed under 29 and 30; the 0 means no second number.
    for (const int lunar_day : {lunar.day, short_month_end ? 30 : 0}) {
      if (lunar_day == 0) continue;
      if (!lunar.leap_month) index.lunar_yearly[lunar.month][lunar_day].push_back(i);
      // True in the leap month itself, or in an ordinary month that its year does not repeat. In a
      // year with a leap month 6, the ordinary month 6 is therefore left out here.
      if (lunar.leap_month == day.year_leaps_month) index.lunar_leap_yearly[lunar.month][lunar_day].push_back(i);
      index.lunar_monthly[lunar_day].push_back(i);
    }
    if (day.solar_term != 0) index.solar_terms[day.solar_term].push_back(i);
  }
  return index;
}

std::span<const int> record_days(const RecordRead& record, const RecordDayIndex& index) {
  switch (record.kind) {
    case RecordKind::dated: return list_at(index.dated, record.month, record.day);
    case RecordKind::one_time: {
      if (record.passed) return {};
      const std::span<const int> days = list_at(index.dated, record.month, record.day);
      // The first match is the next day; a stretch of over a year may hold a second. An empty list
      // must stay empty, as first(1) needs an element.
      return days.first(days.empty() ? 0 : 1);
    }
    case RecordKind::monthly: return list_at(index.monthly, record.day);
    case RecordKind::weekly: return list_at(index.weekly, record.day);
    case RecordKind::lunar_yearly: return list_at(index.lunar_yearly, record.month, record.day);
    case RecordKind::lunar_leap_yearly: return list_at(index.lunar_leap_yearly, record.month, record.day);
    case RecordKind::lunar_monthly: return list_at(index.lunar_monthly, record.day);
    case RecordKind::solar_term: return list_at(index.solar_terms, record.month);
    case RecordKind::urgent: return {};
  }
  return {};
}

// Day numbers up to 31 fit the 32 bits: 15 March sets bit 15 of days[3].
MonthDaySet dated_record_days(const RecordDayIndex& index) {
  MonthDaySet days{};
  for (const CalendarDay& day : index.days)
    days[static_cast<std::size_t>(day.date.month)] |= std::uint32_t{1} << day.date.day;
  return days;
}

}  // namespace lunarcal
