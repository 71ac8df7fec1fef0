// A whole reminder file read the way a run reads it: the settings numbers
// from its head, then the records for the reported day.
#pragma once

#include <string>

#include "io/file_reader.h"
#include "reminders/reminder_input.h"
#include "reminders/reminder_selection.h"

namespace lunarcal {

struct ReminderFileReading {
  ReminderInput input;  // the content, read to where the records ended
  std::int16_t hour_offset = 0;
  std::int16_t minute_offset = 0;
  ReminderSelection selection;
};

// Reads `content` as the reminder file (identity {0, 0}); includes are
// loaded through `files`.
ReminderFileReading read_reminder_file(FileBytes content, const ReportDay& day, const FileReader& files,
                                       const ReadingOptions& options = {});

}  // namespace lunarcal
