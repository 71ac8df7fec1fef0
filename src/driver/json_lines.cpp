#include "driver/json_lines.h"

#include "text/json_text.h"
#include "text/put_text.h"

namespace lunarcal {

using namespace std::string_view_literals;

void append_occurrence_json(std::string& out, const OccurrenceFields& fields) {
  const CalendarDay& day = fields.day;
  const LunarDayInfo& lunar = day.lunar;
  // The numbers are put in room made for them at once, and each run of them
  // added in one piece: a long agenda writes millions of lines.
  char numbers[6 * DECIMAL_ROOM + DATE_ROOM + 192];  // and the names, the kind among them
  char* at = numbers;
  put(at, R"({"date":")"sv);
  put_date(at, day.date.year, day.date.month, day.date.day, true);
  put(at, R"(","weekday":)"sv);
  put_decimal(at, day.weekday);
  put(at, R"(,"lunar":{"year":)"sv);
  put_decimal(at, lunar.year);
  put(at, R"(,"month":)"sv);
  put_decimal(at, lunar.month);
  put(at, R"(,"day":)"sv);
  put_decimal(at, lunar.day);
  put(at, lunar.leap_month ? R"(,"leap":true},"kind":")"sv : R"(,"leap":false},"kind":")"sv);
  put(at, fields.kind);
  put(at, R"(","text":)"sv);
  out.append(numbers, static_cast<std::size_t>(at - numbers));
  append_json_string(out, fields.text);
  at = numbers;
  put(at, R"(,"lead_days":)"sv);
  put_decimal(at, fields.lead_days);
  if (fields.due_in) {
    put(at, R"(,"due_in":)"sv);
    put_decimal(at, *fields.due_in);
  }
  if (fields.file != nullptr) {
    put(at, R"(,"file":)"sv);
    out.append(numbers, static_cast<std::size_t>(at - numbers));
    out += *fields.file;
    at = numbers;
    put(at, R"(,"line":)"sv);
    put_decimal(at, fields.line);
  }
  put(at, "}\n"sv);
  out.append(numbers, static_cast<std::size_t>(at - numbers));
}

std::vector<std::string> json_strings(const std::vector<std::string>& texts) {
  std::vector<std::string> strings;
  for (const std::string& text : texts) append_json_string(strings.emplace_back(), text);
  return strings;
}

}  // namespace lunarcal
