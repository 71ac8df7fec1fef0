// One reading of the reminder file for a page, an agenda or an export: it
// hands every record on and never prunes, hides or writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calendar/solar_date.h"
#include "io/file_reader.h"
#include "reminders/record_read.h"
#include "reminders/reminder_selection.h"

namespace lunarcal {

// Reads the reminder file `path` as of `day` and hands each record to
// `sink`; without a file, nothing. Returns the paths of the files read,
// [0] the reminder file and [n] the n-th file included. A reading that
// ends on an include error, or a file `named` with --file that cannot be
// read, gives `failure`.
// The records carry their lines with `line_numbers`.
std::vector<std::string> read_records(const FileReader& files, const std::string& path, bool named,
                                      const SolarDate& day, const RecordSink& sink,
                                      std::optional<FatalMessage>& failure, bool line_numbers = false);

}  // namespace lunarcal
