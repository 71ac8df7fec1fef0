#include "driver/agenda.h"

#include "calendar/lunar_date.h"
#include "driver/calendar_pages.h"
#include "driver/json_lines.h"
#include "driver/record_reading.h"
#include "driver/run.h"
#include "month_view/calendar_names.h"
#include "reminders/reminder_file_rewrite.h"
#include "screen/console.h"
#include "text/display_width.h"
#include "text/format_text.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

constexpr int LUNAR_DATE_COLUMNS = 10;  // "leap 06-03", "闰十二月初三"
constexpr std::size_t WRITE_EVERY = 1 << 20;  // bytes of output gathered before a write

// What falls on a day besides the records: its festival or traditional day
// (of an ordinary month) and its solar term.
struct DayNames {
  std::string_view festival;
  std::string_view solar_term;
};

DayNames day_names(const CalendarDay& day, PageLanguage language) {
  DayNames names;
  if (!day.lunar.leap_month)
    names.festival = festival_name(language, day.lunar.month, day.lunar.day, day.lunar.month_length);
  if (day.solar_term != 0) names.solar_term = solar_term_name(language, day.solar_term);
  return names;
}

// "2027-01-15 Fri  12-08       ": what stands before each text of the day.
std::string day_heading(const CalendarDay& day, PageLanguage language) {
  std::string heading = format_text("%04d-%02d-%02d ", day.date.year, day.date.month, day.date.day);
  heading += weekday_heading(language, day.weekday);
  heading += "  ";
  const std::string lunar = lunar_date_name(language, day.lunar.month, day.lunar.day, day.lunar.leap_month);
  heading += lunar;
  heading.append(static_cast<std::size_t>(std::max(0, LUNAR_DATE_COLUMNS - text_columns(lunar))) + 2, ' ');
  return heading;
}

void append_line(std::string& out, const std::string& heading, std::string_view text, PageStyle style,
                 PageOutput output) {
  out += heading;
  const std::string_view start = style_escape(style, output);
  out += start;
  append_visible_text(out, text);
  if (!start.empty()) out += "\x1b[0m";
  out += '\n';
}

// A festival or solar term, which comes from no record.
void append_named_day(std::string& out, const CalendarDay& day, std::string_view kind, std::string_view name) {
  append_occurrence_json(out, OccurrenceFields{day, kind, name, 0, nullptr, 0, std::nullopt});
}

}  // namespace

Agenda gather_agenda(const FileReader& files, const std::string& path, bool named, const SolarDate& first,
                     int count) {
  Agenda agenda;
  agenda.index = record_day_index(calendar_days(lunar_day_offset(first), count));
  agenda.cut_short = static_cast<int>(agenda.index.days.size()) < count;
  std::vector<int> day_counts(agenda.index.days.size() + 1, 0);
  std::vector<AgendaOccurrence> found;
  const RecordSink sink = [&](const RecordRead& record) {
    const std::span<const int> days = record_days(record, agenda.index);
    const bool urgent = record.kind == RecordKind::urgent;
    if (days.empty() && !urgent) return;
    const int number = static_cast<int>(agenda.records.size());
    agenda.records.push_back(AgendaRecord{record.kind, record.lead_days, record.file, record.line, std::string(record.text)});
    if (urgent) agenda.urgent.push_back(number);
    for (const int day : days) {
      found.push_back(AgendaOccurrence{day, number});
      ++day_counts[static_cast<std::size_t>(day) + 1];
    }
  };
  agenda.paths = read_records(files, path, named, first, sink, agenda.failure);
  // By day, and within a day in file order: the records came in that order.
  for (std::size_t day = 1; day < day_counts.size(); ++day) day_counts[day] += day_counts[day - 1];
  agenda.occurrences.resize(found.size());
  for (const AgendaOccurrence& occurrence : found)
    agenda.occurrences[static_cast<std::size_t>(day_counts[static_cast<std::size_t>(occurrence.day)]++)] = occurrence;
  return agenda;
}

std::string agenda_text(const Agenda& agenda, PageLanguage language, PageOutput output) {
  std::string out;
  if (agenda.index.days.empty()) return out;
  const std::string first_heading = day_heading(agenda.index.days.front(), language);
  for (const int record : agenda.urgent)
    append_line(out, first_heading, "<Urgent> " + agenda.records[static_cast<std::size_t>(record)].text,
                PageStyle::reminder, output);
  std::size_t next = 0;
  for (int day = 0; day < static_cast<int>(agenda.index.days.size()); ++day) {
    const CalendarDay& calendar_day = agenda.index.days[static_cast<std::size_t>(day)];
    const DayNames names = day_names(calendar_day, language);
    const bool any = !names.festival.empty() || !names.solar_term.empty() ||
                     (next < agenda.occurrences.size() && agenda.occurrences[next].day == day);
    if (!any) continue;
    const std::string heading = day_heading(calendar_day, language);
    if (!names.festival.empty()) append_line(out, heading, names.festival, PageStyle::festival, output);
    if (!names.solar_term.empty()) append_line(out, heading, names.solar_term, PageStyle::solar_term, output);
    for (; next < agenda.occurrences.size() && agenda.occurrences[next].day == day; ++next)
      append_line(out, heading, agenda.records[static_cast<std::size_t>(agenda.occurrences[next].record)].text,
                  PageStyle::plain, output);
  }
  return out;
}

std::string agenda_json(const Agenda& agenda, PageLanguage language) {
  std::string out;
  if (agenda.index.days.empty()) return out;
  const auto add_record = [&](const CalendarDay& day, int number) {
    const AgendaRecord& record = agenda.records[static_cast<std::size_t>(number)];
    append_occurrence_json(out, OccurrenceFields{day, record_kind_name(record.kind), record.text, record.lead_days,
                                                 &agenda.paths[record.file], record.line, std::nullopt});
  };
  for (const int record : agenda.urgent) add_record(agenda.index.days.front(), record);
  std::size_t next = 0;
  for (int day = 0; day < static_cast<int>(agenda.index.days.size()); ++day) {
    const CalendarDay& calendar_day = agenda.index.days[static_cast<std::size_t>(day)];
    const DayNames names = day_names(calendar_day, language);
    if (!names.festival.empty()) append_named_day(out, calendar_day, "festival", names.festival);
    if (!names.solar_term.empty()) append_named_day(out, calendar_day, "solar_term", names.solar_term);
    for (; next < agenda.occurrences.size() && agenda.occurrences[next].day == day; ++next)
      add_record(calendar_day, agenda.occurrences[next].record);
  }
  return out;
}

std::optional<SolarDate> asked_day(const CommandLine& command_line, const SolarDate& today, std::string& error) {
  if (!command_line.date) return today;
  const SolarDate date = command_line.date->date;
  if (command_line.date->lunar_input) {
    const std::optional<LunarDayOffset> offset =
        offset_from_lunar_date(LunarDate{date.year, date.month, date.day, command_line.leap_month});
    if (offset) return solar_date_from_offset(*offset);
    error = "Lunar Date out of range.";
    return std::nullopt;
  }
  if (!has_day_number(date) || date.day < 1 || date.day > month_days(date.year, date.month)) {
    error = "Solar Date out of range.";
    return std::nullopt;
  }
  if (!in_lunar_table(lunar_day_offset(date))) {
    error = "Lunar Date out of range.";
    return std::nullopt;
  }
  return date;
}

int show_agenda(const CommandLine& command_line, const ClockReading& now, Console& console, const FileReader& files) {
  std::string error;
  const std::optional<SolarDate> first = asked_day(command_line, now.date, error);
  if (!first) return print_fatal_message(console, error);
  const Agenda agenda = gather_agenda(files, command_line.reminder_file.value_or(REMINDER_FILE_NAME),
                                      command_line.reminder_file.has_value(), *first, *command_line.agenda_days);
  const PageLanguage language = environment_page_language();
  const std::string out = command_line.json ? agenda_json(agenda, language)
                                            : agenda_text(agenda, language, page_output(console));
  for (std::size_t at = 0; at < out.size(); at += WRITE_EVERY)
    console.host.write_stdout(std::string_view(out).substr(at, WRITE_EVERY));
  if (agenda.cut_short) {
    const SolarDate last = solar_date_from_offset(LAST_LUNAR_OFFSET);
    print_stderr(console, format_text("lunarcal: the lunar calendar ends on %04d-%02d-%02d; the agenda stops there\n",
                                      last.year, last.month, last.day));
  }
  if (agenda.failure) {
    print_stderr(console, agenda.failure->on_stderr ? agenda.failure->text : "lunarcal: " + agenda.failure->text);
    return 1;
  }
  return 0;
}

}  // namespace lunarcal
