#include "driver/json_lines.h"

#include "text/format_text.h"
#include "text/json_text.h"

namespace lunarcal {

void append_occurrence_json(std::string& out, const OccurrenceFields& fields) {
  const CalendarDay& day = fields.day;
  const LunarDayInfo& lunar = day.lunar;
  out += format_text(R"({"date":"%04d-%02d-%02d","weekday":%d,"lunar":{"year":%d,"month":%d,"day":%d,"leap":%s},)",
                     day.date.year, day.date.month, day.date.day, day.weekday, lunar.year, lunar.month, lunar.day,
                     lunar.leap_month ? "true" : "false");
  out += R"("kind":)";
  append_json_string(out, fields.kind);
  out += R"(,"text":)";
  append_json_string(out, fields.text);
  out += R"(,"lead_days":)" + std::to_string(fields.lead_days);
  if (fields.due_in) out += R"(,"due_in":)" + std::to_string(*fields.due_in);
  if (fields.file != nullptr) {
    out += R"(,"file":)";
    append_json_string(out, *fields.file);
    out += R"(,"line":)" + std::to_string(fields.line);
  }
  out += "}\n";
}

}  // namespace lunarcal
