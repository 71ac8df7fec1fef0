// lunarcal --json without --days: the due reminders of the day as JSON
// Lines, each with the days until its day. It only reads the file.
#pragma once

#include "driver/clock.h"
#include "driver/command_line.h"

namespace lunarcal {

struct Console;
class FileReader;

// Returns the exit status: 0, or 1 for a date outside the calendar or a
// reminder file that could not be read to its end.
int show_due_json(const CommandLine& command_line, const ClockReading& now, Console& console, const FileReader& files);

}  // namespace lunarcal
