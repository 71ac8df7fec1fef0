// One reading of the reminder file for a question (a page, an agenda, an
// export or the due reminders for scripts): it hands records on as asked and
// never prunes, hides or writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calendar/solar_date.h"
#include "driver/command_line.h"
#include "io/file_reader.h"
#include "reminders/reminder_selection.h"

namespace lunarcal {

struct Console;

struct QuestionReading {
  ReminderSelection selection;
  // The paths of the files read: [0] the reminder file, [n] the n-th file
  // included.
  std::vector<std::string> paths;
  // A reading that ended on an include error, or a file named with --file
  // (`named`) that could not be read. Without a file there is no failure
  // and nothing is read.
  std::optional<FatalMessage> failure;
};

// The day that a question run asks about: the command line's date (a lunar
// one with -i), or the clock's today. Empty, with the line that says why in
// `error`, for a date outside the calendar.
std::optional<SolarDate> asked_day(const CommandLine& command_line, const SolarDate& today, std::string& error);

// Reads the reminder file `path` as of `day` with `options`.
QuestionReading read_for_question(const FileReader& files, const std::string& path, bool named, const SolarDate& day,
                                  const ReadingOptions& options);

// Says on standard error why a question's reading failed.
void print_reading_failure(Console& console, const FatalMessage& failure);

}  // namespace lunarcal
