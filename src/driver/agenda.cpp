/*
 * Turns one reading of the reminder file into a list of records placed on calendar days, and
 * writes that list as text lines or as JSON Lines. Gathering collects records and occurrences in
 * reading order through a sink, then sorts the occurrences by day. Both writers walk the result
 * through one shared visitor, so their order is the same. The command entry point picks the text
 * form that suits the writer, and reports a cut-short calendar or a failed reading after the
 * agenda itself.
 */
#include "driver/agenda.h"

#include "calendar/lunar_date.h"
#include "driver/calendar_pages.h"
#include "driver/json_lines.h"
#include "text/output_buffer.h"
#include "text/text_blocks.h"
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

// "2027-01-15 Fri  12-08       ": what stands before each text of the day.
std::string day_heading(const CalendarDay& day, PageLanguage language) {
  std::string heading = format_text("%04d-%02d-%02d ", day.date.year, day.date.month, day.date.day);
  heading += weekday_heading(language, day.weekday);
  heading += "  ";
  heading += padded_to_columns(lunar_date_name(language, day.lunar.month, day.lunar.day, day.lunar.leap_month),
                               LUNAR_DATE_COLUMNS);
  heading += "  ";
  return heading;
}

// Adds a line of the agenda; `text` is safe to show.
void append_line(std::string& out, const std::string& heading, std::string_view mark, std::string_view text,
                 PageStyle style, PageOutput output) {
  out += heading;
  // An empty escape means no styling: the reset below is then left out too, so such output carries
  // no control codes. The heading stays outside the style.
  const std::string_view start = style_escape(style, output);
  if (!start.empty()) out += start;
  if (!mark.empty()) out += mark;
  out += text;
  if (!start.empty()) out += "\x1b[0m";
  out += '\n';
}

// Keeps `text` (made safe to show for AgendaTexts::shown, which never makes
// it longer) in `blocks`.
std::string_view kept_text(TextBlocks& blocks, std::string_view text, AgendaTexts form) {
  // Room for the stored size is enough for both forms, since the shown one is never longer. The
  // append then need not grow the block, which could move bytes that earlier views point to.
  std::string& block = block_with_room(blocks, text.size());
  const std::size_t begin = block.size();
  if (form == AgendaTexts::shown)
    append_visible_text(block, text);
  else
    block += text;
  return std::string_view(block).substr(begin);
}

}  // namespace

Agenda gather_agenda(const FileReader& files, const std::string& path, bool named, const SolarDate& first,
                     int count, AgendaTexts texts, AgendaDays which) {
  // `first` must satisfy has_day_number(), as its offset is taken without a check. After a failed
  // reading the agenda still holds the records handed on before it, with `failure` set.
  Agenda agenda;
  agenda.index = record_day_index(calendar_days(lunar_day_offset(first), count));
  agenda.cut_short = static_cast<int>(agenda.index.days.size()) < count;
  // Day d is counted in slot d + 1, so that after the running sum slot d holds the place of its
  // first occurrence. With three days, two occurrences on day 0 and one on day 2 give {0, 2, 0,
  // 1}, then {0, 2, 2, 3}.
  std::vector<int> day_counts(agenda.index.days.size() + 1, 0);
  GrowingArray<AgendaOccurrence> found;
  const RecordSink sink = [&](const RecordRead& record) {
    std::span<const int> days = record_days(record, agenda.index);
    const bool by_rule = record.kind == RecordKind::dated || record.kind == RecordKind::monthly ||
                         record.kind == RecordKind::weekly;
    if (which == AgendaDays::first_of_rules && by_rule && !days.empty()) days = days.first(1);
    const bool urgent = record.kind == RecordKind::urgent;
    // An urgent record is kept even without a day; other records without one are dropped before
    // their text is copied.
    if (days.empty() && !urgent) return;
    // Taken before the push, the size is the index the new record will have.
    const int number = static_cast<int>(agenda.records.size());
    agenda.records.push_back(
        AgendaRecord{record.kind, record.month, record.day, record.lead_days, record.file, record.line,
                     kept_text(agenda.texts, record.text, texts)});
    if (urgent) agenda.urgent.push_back(number);
    for (const int day : days) {
      found.push_back(AgendaOccurrence{day, number});
      ++day_counts[static_cast<std::size_t>(day) + 1];
    }
  };
  const MonthDaySet record_days_of_agenda = dated_record_days(agenda.index);
  ReadingOptions options;
  // The options point to locals of this function, which must outlive the reading.
  options.records = &sink;
  options.records_on = &record_days_of_agenda;
  options.line_numbers = texts == AgendaTexts::as_stored;  // only scripts are told the lines
  QuestionReading reading = read_for_question(files, path, named, first, options);
  agenda.paths = std::move(reading.paths);
  agenda.failure = std::move(reading.failure);
  // By day, and within a day in file order: the records came in that order.
  for (std::size_t day = 1; day < day_counts.size(); ++day) day_counts[day] += day_counts[day - 1];
  agenda.occurrences.resize(found.size());
  // Each placement moves its day's slot on by one, so records of the same day keep their reading
  // order: days 0, 2, 0 go to places 0, 2, 1.
  for (const AgendaOccurrence& occurrence : found)
    agenda.occurrences[static_cast<std::size_t>(day_counts[static_cast<std::size_t>(occurrence.day)]++)] = occurrence;
  return agenda;
}

namespace {

// One line of the agenda: a record's occurrence, or a festival or solar
// term of the day.
struct AgendaLine {
  const CalendarDay& day;
  const AgendaRecord* record;  // null for the calendar's own days
  std::string_view kind;       // "festival" or "solar_term" for those
  std::string_view text;
};

// Hands on the lines in order: the urgent records under the first day, then
// each day's festival and solar term, then its records in file order.
template <typename Visit>
void for_each_line(const Agenda& agenda, PageLanguage language, const Visit& visit) {
  // Urgent records stand under the first day, so without days they are not visited either, and
  // front() below needs one.
  if (agenda.index.days.empty()) return;
  const auto record_line = [&](const CalendarDay& day, int number) {
    const AgendaRecord& record = agenda.records[static_cast<std::size_t>(number)];
    visit(AgendaLine{day, &record, record_kind_name(record.kind), record.text});
  };
  for (const int record : agenda.urgent) record_line(agenda.index.days.front(), record);
  // Runs on across the days and is not reset: this relies on the occurrences being sorted by day.
  std::size_t next = 0;
  for (int day = 0; day < static_cast<int>(agenda.index.days.size()); ++day) {
    const CalendarDay& calendar_day = agenda.index.days[static_cast<std::size_t>(day)];
    const DayNames names = day_names(language, calendar_day);
    if (!names.festival.empty()) visit(AgendaLine{calendar_day, nullptr, "festival", names.festival});
    if (!names.solar_term.empty()) visit(AgendaLine{calendar_day, nullptr, "solar_term", names.solar_term});
    for (; next < agenda.occurrences.size() && agenda.occurrences[next].day == day; ++next) {
      // At occurrence 40 this asks for the record of 72 and the text of 56, whose record was asked
      // for at 24. It has no effect on the order or content of the lines.
      prefetch_occurrences_ahead(agenda, next);
      record_line(calendar_day, agenda.occurrences[next].record);
    }
  }
}

}  // namespace

void write_agenda_text(const Agenda& agenda, PageLanguage language, PageOutput output, const OutputSink& write) {
  OutputBuffer out(write);
  const CalendarDay* heading_day = nullptr;
  std::string heading;
  for_each_line(agenda, language, [&](const AgendaLine& line) {
    // Days are told apart by address, so the heading is built once for a run of lines of one day;
    // urgent lines share it with the first day's own.
    if (&line.day != heading_day) heading = day_heading(line.day, language);
    heading_day = &line.day;
    const bool urgent = line.record != nullptr && line.record->kind == RecordKind::urgent;
    // The kind is compared with the literal that for_each_line() passes, so the two spellings must
    // stay the same.
    const PageStyle style = line.record == nullptr  ? (line.kind == "festival" ? PageStyle::festival : PageStyle::solar_term)
                            : urgent ? PageStyle::reminder
                                     : PageStyle::plain;
    append_line(out.text(), heading, urgent ? "<Urgent> " : "", line.text, style, output);
    out.line_done();
  });
}

void write_agenda_json(const Agenda& agenda, PageLanguage language, const OutputSink& write) {
  OutputBuffer out(write);
  // Converted once, not for each line. AgendaRecord::file indexes this list, so it must keep the
  // order of agenda.paths.
  const std::vector<std::string> paths = json_strings(agenda.paths);
  for_each_line(agenda, language, [&](const AgendaLine& line) {
    const AgendaRecord* record = line.record;
    append_occurrence_json(out.text(), OccurrenceFields{line.day, line.kind, line.text, record ? record->lead_days : 0,
                                                        record ? &paths[record->file] : nullptr,
                                                        record ? record->line : 0, std::nullopt});
    out.line_done();
  });
}

int show_agenda(const CommandLine& command_line, const ClockReading& now, Console& console, const FileReader& files) {
  std::string error;
  const std::optional<SolarDate> first = asked_day(command_line, now.date, error);
  if (!first) return print_fatal_message(console, error);
  // agenda_days must be set, as it is read without a check. The text form has to match the writer
  // chosen below, since write_agenda_text() does no escaping of its own.
  const Agenda agenda =
      gather_agenda(files, command_line.reminder_file.value_or(REMINDER_FILE_NAME), command_line.reminder_file.has_value(),
                    *first, *command_line.agenda_days, command_line.json ? AgendaTexts::as_stored : AgendaTexts::shown);
  const PageLanguage language = environment_page_language();
  const OutputSink write = [&console](std::string_view text) { console.host.write_stdout(text); };
  if (command_line.json)
    write_agenda_json(agenda, language, write);
  else
    write_agenda_text(agenda, language, page_output(console), write);
  // The notice goes to stderr, apart from the agenda on stdout, and leaves the exit status as it
  // is.
  if (agenda.cut_short) {
    const SolarDate last = solar_date_from_offset(LAST_LUNAR_OFFSET);
    print_stderr(console, format_text("lunarcal: the lunar calendar ends on %04d-%02d-%02d; the agenda stops there\n",
                                      last.year, last.month, last.day));
  }
  // Reported last, so that the days gathered before the failure are still written, but the status
  // is 1.
  if (agenda.failure) {
    print_reading_failure(console, *agenda.failure);
    return 1;
  }
  return 0;
}

}  // namespace lunarcal
