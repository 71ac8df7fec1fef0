/*
 * Runs the settings step and the record selection over one shared input; the settings stand at its
 * head, so they must be read before the records.
 */
#include "support/reminder_reading.h"

namespace lunarcal {

ReminderFileReading read_reminder_file(FileBytes content, const ReportDay& day, const FileReader& files,
                                       const ReadingOptions& options) {
  ReminderFileReading reading;
  reading.input.content = std::move(content);
  read_settings_numbers(reading.input, reading.hour_offset, reading.minute_offset);
  reading.selection = select_reminders(files, ReminderFileRef{reading.input, FileIdentity{}, "calendar"}, day, options);
  return reading;
}

}  // namespace lunarcal
