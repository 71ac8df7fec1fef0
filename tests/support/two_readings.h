// The reminder file read twice, plain records in fewer steps and every line
// step by step, to hold the two readings to the same records.
#pragma once

#include <optional>
#include <string>

#include "io/file_reader.h"
#include "reminders/reminder_selection.h"

namespace lunarcal {

// What the first difference between the two readings of `content` (as the
// reminder file, includes through `files`) is, if any: in the due
// reminders, the one-time records, the records told to a sink, the lines,
// the settled records told, the includes or the failures; the plain reading
// also with no one listening to its records, with records needed of the
// next 40 days only (each also by the loop of a processor without AVX2,
// where this one has it), and as a question reads, with no one-time records
// kept.
std::optional<std::string> readings_differ(const std::string& content, const ReportDay& day, const FileReader& files);

}  // namespace lunarcal
