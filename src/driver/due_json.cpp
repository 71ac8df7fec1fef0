#include "driver/due_json.h"

#include <cerrno>

#include "calendar/calendar_days.h"
#include "driver/agenda.h"
#include "driver/json_lines.h"
#include "driver/run.h"
#include "reminders/reminder_file_rewrite.h"
#include "reminders/reminder_input.h"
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
  const std::string path = command_line.reminder_file.value_or(REMINDER_FILE_NAME);
  LoadedFile file = files.load(path);
  if (!file.contents) {
    if (!command_line.reminder_file && file.error == ENOENT) return 0;
    print_stderr(console, unreadable_file_message(path, file.error));
    return 1;
  }
  ReminderInput input{std::move(file.contents->bytes)};
  std::int16_t hour_offset = 0, minute_offset = 0;
  read_settings_numbers(input, hour_offset, minute_offset);
  const int weekday = weekday_of(*day);
  ReadingOptions options;
  options.line_numbers = true;
  const ReminderSelection selection = select_reminders(
      files, ReminderFileRef{input, file.contents->identity, path}, ReportDay{*day, static_cast<std::int16_t>(weekday)},
      options);
  if (selection.fatal) {
    print_stderr(console, selection.fatal->on_stderr ? selection.fatal->text : "lunarcal: " + selection.fatal->text);
    return 1;
  }
  std::vector<std::string> paths{path};
  paths.insert(paths.end(), selection.include_paths.begin(), selection.include_paths.end());
  const ReportedDayCalendar calendar = reported_day_calendar(*day);
  std::string out;
  for (const ReminderEntry& entry : selection.list.entries) {
    const int due_in = days_until(entry, calendar, weekday);
    const std::vector<CalendarDay> on = calendar_days(calendar.offset + due_in, 1);
    if (on.empty()) continue;
    append_occurrence_json(out, OccurrenceFields{on.front(), record_kind_name(entry.kind), stored_text(entry),
                                                 entry.lead_days, &paths[entry.file], entry.line, due_in});
  }
  console.host.write_stdout(out);
  if (selection.missing_include) {
    print_stderr(console, *selection.missing_include);
    return 1;
  }
  return 0;
}

}  // namespace lunarcal
