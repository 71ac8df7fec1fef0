#include "driver/json_lines.h"

#include "text/format_text.h"
#include "text/json_text.h"

namespace lunarcal {

void append_occurrence_json(std::string& out, const OccurrenceFields& fields) {
  const CalendarDay& day = fields.day;
  const LunarDayInfo& lunar = day.lunar;
  // Put together piece by piece: a long agenda writes millions of them.
  out += R"({"date":")";
  append_zero_padded(out, day.date.year, 4);
  out += '-';
  append_zero_padded(out, day.date.month, 2);
  out += '-';
  append_zero_padded(out, day.date.day, 2);
  out += R"(","weekday":)";
  append_right_aligned(out, day.weekday, 0);
  out += R"(,"lunar":{"year":)";
  append_right_aligned(out, lunar.year, 0);
  out += R"(,"month":)";
  append_right_aligned(out, lunar.month, 0);
  out += R"(,"day":)";
  append_right_aligned(out, lunar.day, 0);
  out += lunar.leap_month ? R"(,"leap":true},"kind":)" : R"(,"leap":false},"kind":)";
  append_json_string(out, fields.kind);
  out += R"(,"text":)";
  append_json_string(out, fields.text);
  out += R"(,"lead_days":)";
  append_right_aligned(out, fields.lead_days, 0);
  if (fields.due_in) {
    out += R"(,"due_in":)";
    append_right_aligned(out, *fields.due_in, 0);
  }
  if (fields.file != nullptr) {
    out += R"(,"file":)";
    append_json_string(out, *fields.file);
    out += R"(,"line":)";
    out += std::to_string(fields.line);
  }
  out += "}\n";
}

}  // namespace lunarcal
