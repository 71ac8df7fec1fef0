// The JSON Lines that --json prints: one object a line for each day on which
// a record, a festival or a solar term falls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_days.h"

namespace lunarcal {

struct OccurrenceFields {
  const CalendarDay& day;
  // A record kind's name, or "festival" or "solar_term": letters and
  // underscores, written as they stand.
  std::string_view kind;
  std::string_view text;
  int lead_days = 0;
  // Where it comes from a record: the path of its file as a JSON string
  // (json_strings() of the paths), quotes and all.
  const std::string* file = nullptr;
  std::uint32_t line = 0;
  std::optional<int> due_in;  // days from the reported day, for a due reminder
};

// Each of `texts` as a JSON string: the files' paths, written once for all
// the lines that name them.
std::vector<std::string> json_strings(const std::vector<std::string>& texts);

// Adds the object and its newline:
// {"date":"2027-01-15","weekday":5,"lunar":{"year":2026,"month":12,"day":8,"leap":false},
//  "kind":"dated","text":"...","lead_days":0,"file":"calendar","line":3}
void append_occurrence_json(std::string& out, const OccurrenceFields& fields);

}  // namespace lunarcal
