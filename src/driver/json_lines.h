// The JSON Lines that --json prints: one object a line for each day on which
// a record, a festival or a solar term falls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/calendar_days.h"

namespace lunarcal {

struct OccurrenceFields {
  const CalendarDay& day;
  std::string_view kind;  // a record kind's name, or "festival" or "solar_term"
  std::string_view text;
  int lead_days = 0;
  const std::string* file = nullptr;  // where it comes from a record
  std::uint32_t line = 0;
  std::optional<int> due_in;  // days from the reported day, for a due reminder
};

// Adds the object and its newline:
// {"date":"2027-01-15","weekday":5,"lunar":{"year":2026,"month":12,"day":8,"leap":false},
//  "kind":"dated","text":"...","lead_days":0,"file":"calendar","line":3}
void append_occurrence_json(std::string& out, const OccurrenceFields& fields);

}  // namespace lunarcal
