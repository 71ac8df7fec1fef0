// A reading of a whole reminder file that hears at every record how far its
// one-time records are settled, as a run that writes the new content while
// it reads does, and checks what it hears against the end of the reading.
#pragma once

#include <optional>
#include <string>

#include "support/reminder_reading.h"

namespace lunarcal {

struct SettledReading {
  ReminderFileReading reading;
  // The content less its expired records, put together from the kept bytes
  // as the reading settled them.
  std::string written;
  // The first thing told that the end of the reading belies, if any.
  std::optional<std::string> broken;
};

SettledReading read_settling(const std::string& content, const ReportDay& day, const FileReader& files);

}  // namespace lunarcal
