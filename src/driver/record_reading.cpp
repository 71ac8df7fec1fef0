/*
 * Reads the reminder file and its includes for one day and hands failures back in the result
 * instead of printing them. asked_day() checks a date from the command line before
 * read_for_question() takes its weekday unchecked; print_reading_failure() words what went wrong.
 */
#include "driver/record_reading.h"

#include <cerrno>

#include "calendar/lunar_date.h"
#include "driver/run.h"
#include "reminders/reminder_input.h"
#include "screen/console.h"

namespace lunarcal {

QuestionReading read_for_question(const FileReader& files, const std::string& path, bool named, const SolarDate& day,
                                  const ReadingOptions& options) {
  QuestionReading reading;
  reading.paths.push_back(path);
  LoadedFile file = files.load(path);
  if (!file.contents) {
    // Only a missing file that was not named passes without a failure; one that is there but
    // unreadable still fails.
    if (named || file.error != ENOENT) reading.failure = FatalMessage{unreadable_file_message(path, file.error), true};
    return reading;
  }
  ReminderInput input{std::move(file.contents->bytes)};
  std::int16_t hour_offset = 0, minute_offset = 0;
  // Both numbers are dropped; the selection goes on with the same `input`.
  read_settings_numbers(input, hour_offset, minute_offset);
  // A question prunes nothing: it has no use for the one-time records.
  ReadingOptions reading_options = options;
  reading_options.one_time_records = false;
  reading.selection = select_reminders(files, ReminderFileRef{input, file.contents->identity, path},
                                       ReportDay{day, static_cast<std::int16_t>(weekday_of(day))}, reading_options);
  // A fatal error outranks a missing include, whose text is used only when `failure` is still
  // empty.
  if (reading.selection.fatal) reading.failure = reading.selection.fatal;
  if (reading.selection.missing_include && !reading.failure)
    reading.failure = FatalMessage{*reading.selection.missing_include, true};
  reading.paths.insert(reading.paths.end(), reading.selection.include_paths.begin(),
                       reading.selection.include_paths.end());
  return reading;
}

std::optional<SolarDate> asked_day(const CommandLine& command_line, const SolarDate& today, std::string& error) {
  if (!command_line.date) return today;
  const SolarDate date = command_line.date->date;
  // With lunar input the date's fields hold lunar numbers, so the solar checks below must not see
  // them.
  if (command_line.date->lunar_input) {
    const std::optional<LunarDayOffset> offset =
        offset_from_lunar_date(LunarDate{date.year, date.month, date.day, command_line.leap_month});
    if (offset) return solar_date_from_offset(*offset);
    error = "Lunar Date out of range.";
    return std::nullopt;
  }
  // 2027-02-29 stops here, as 29 exceeds the month's 28 days.
  if (!has_day_number(date) || date.day < 1 || date.day > month_days(date.year, date.month)) {
    error = "Solar Date out of range.";
    return std::nullopt;
  }
  // A valid solar date can still lie outside the lunar table.
  if (!in_lunar_table(lunar_day_offset(date))) {
    error = "Lunar Date out of range.";
    return std::nullopt;
  }
  return date;
}

// Texts marked `on_stderr` get no prefix: unreadable_file_message() already begins with "lunarcal:
// ".
void print_reading_failure(Console& console, const FatalMessage& failure) {
  print_stderr(console, failure.on_stderr ? failure.text : "lunarcal: " + failure.text);
}

}  // namespace lunarcal
