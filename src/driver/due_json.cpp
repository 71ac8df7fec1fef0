#include "driver/due_json.h"


#include "calendar/calendar_days.h"
#include "driver/json_lines.h"
#include "driver/record_reading.h"
#include "driver/run.h"
#include "reminders/reminder_file_rewrite.h"
#include "reminders/reminder_selection.h"
#include "screen/console.h"

namespace lunarcal {
namespace {

// Days from the reported day to the day of a due reminder: the Gregorian
// day it is labelled with, the next day of a monthly one, or the next
// weekday of a weekly one (a weekday number past 6 counted on from today).
int days_until(const ReminderEntry& entry, const ReportedDayCalendar& calendar, int weekday) {
  switch (entry.kind) {
    case RecordKind::urgent: return 0;
    case RecordKind::monthly: return days_to_monthly_day(calendar.date, entry.day).value_or(0);
    case RecordKind::weekly: return entry.day >= weekday ? entry.day - weekday : entry.day + 7 - weekday;
    default: return days_to_dated_day(calendar, entry.kind_or_month, entry.day).value_or(0);
  }
}

// The message of a due reminder as stored: without the urgent mark, the
// blanks before it and its line end.
std::string_view stored_text(const ReminderEntry& entry) {
  std::string_view text = entry.text;
  if (entry.kind == RecordKind::urgent && text.starts_with("<Urgent>")) text.remove_prefix(8);
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_line_end_byte(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

int show_due_json(const CommandLine& command_line, const ClockReading& now, Console& console, const FileReader& files) {
  std::string error;
  const std::optional<SolarDate> day = asked_day(command_line, now.date, error);
  if (!day) return print_fatal_message(console, error);
  const int weekday = weekday_of(*day);
  ReadingOptions options;
  options.line_numbers = true;
  const QuestionReading reading = read_for_question(files, command_line.reminder_file.value_or(REMINDER_FILE_NAME),
                                                    command_line.reminder_file.has_value(), *day, options);
  // A reading that could not go on lists nothing; one cut short by a missing
  // include lists what it read, then says why.
  if (reading.failure && !reading.selection.missing_include) {
    print_reading_failure(console, *reading.failure);
    return 1;
  }
  const ReminderSelection& selection = reading.selection;
  const std::vector<std::string> paths = json_strings(reading.paths);
  const ReportedDayCalendar calendar = reported_day_calendar(*day);
  // The days of the next year are counted once, for the reminders due in
  // them: a large file has thousands due. A day further on, for lead days
  // of more than a year, is counted by itself.
  constexpr int DAYS_AT_HAND = 367;
  const std::vector<CalendarDay> next_days = calendar_days(calendar.offset, DAYS_AT_HAND);
  std::string out;
  for (const ReminderEntry& entry : selection.list.entries) {
    const int due_in = days_until(entry, calendar, weekday);
    const bool at_hand = due_in >= 0 && due_in < DAYS_AT_HAND;
    std::vector<CalendarDay> further;
    if (!at_hand) further = calendar_days(calendar.offset + due_in, 1);
    const std::vector<CalendarDay>& days = at_hand ? next_days : further;
    const std::size_t at = at_hand ? static_cast<std::size_t>(due_in) : 0;
    if (at >= days.size()) continue;  // past the end of the lunar calendar
    append_occurrence_json(out, OccurrenceFields{days[at], record_kind_name(entry.kind), stored_text(entry),
                                                 entry.lead_days, &paths[entry.file], entry.line, due_in});
  }
  console.host.write_stdout(out);
  if (reading.failure) {
    print_reading_failure(console, *reading.failure);
    return 1;
  }
  return 0;
}

}  // namespace lunarcal
