// One run of lunarcal, from the clock reading to the hiding of the reminder
// file "calendar" in the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/clock.h"

namespace lunarcal {

struct Console;
class FileReader;


// Runs with the arguments behind the program name at the clock reading `now`,
// reading the reminder file and its includes through `files`, and returns the
// exit status: 0, 1 after a fatal message or a failed rewrite of the reminder
// file, 2 for a command line without its date. Throws RunInterrupted when a
// signal ends the run; nothing is pruned then.
int run_lunarcal(const std::vector<std::string_view>& args, const ClockReading& now, Console& console,
                 const FileReader& files);

// Writes `text` and a newline to standard output and gives the status 1,
// with which the run then ends.
int print_fatal_message(Console& console, std::string_view text);

// The line that tells why the reminder file `path` could not be read, from
// the errno value `error`.
std::string unreadable_file_message(const std::string& path, int error);

// The line that tells what a prune did: how many passed one-time reminders
// went from the reminder file `path`, and where its old content is.
std::string prune_summary(std::size_t removed, const std::string& path, const std::string& backup_path);

}  // namespace lunarcal
