#include "driver/ical_export.h"

#include <charconv>
#include <unordered_map>

#include "calendar/lunar_date.h"
#include "calendar/day_summary.h"
#include "driver/record_reading.h"
#include "driver/run.h"
#include "month_view/calendar_names.h"
#include "reminders/reminder_file_rewrite.h"
#include "screen/console.h"
#include "text/format_text.h"
#include "text/ical_text.h"

namespace lunarcal {
namespace {

using namespace std::string_view_literals;  // a literal's length known where it is written

constexpr std::string_view WEEKDAY_CODES[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// A 64-bit FNV-1a hash, taken a piece at a time: the same text gives the
// same UID on every machine.
constexpr std::uint64_t FNV_START = 0xcbf29ce484222325ULL;

void hash_text(std::uint64_t& hash, std::string_view text) {
  for (const char ch : text) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 0x100000001b3ULL;
  }
}

void hash_number(std::uint64_t& hash, int value) {
  char digits[16];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  hash_text(hash, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void append_date_value(std::string& out, const SolarDate& date) {
  append_zero_padded(out, date.year, 4);
  append_zero_padded(out, date.month, 2);
  append_zero_padded(out, date.day, 2);
}

std::string date_value(const SolarDate& date) {
  std::string value;
  append_date_value(value, date);
  return value;
}

void append_iso_date(std::string& out, int year, int month, int day) {
  append_zero_padded(out, year, 4);
  out += '-';
  append_zero_padded(out, month, 2);
  out += '-';
  append_zero_padded(out, day, 2);
}

// The day after `day`, for DTEND.
SolarDate next_day(const CalendarDay& day) { return solar_date_from_offset(day.offset + 1); }

// "Lunar date 2027-05-13 (on 2027-06-17)", "Lunar date 2025-leap 06-01 (on
// 2025-07-25)"; "农历2027年五月十三 (2027-06-17)".
void append_lunar_description(std::string& out, const CalendarDay& day, PageLanguage language) {
  const LunarDayInfo& lunar = day.lunar;
  if (language == PageLanguage::english) {
    out += "Lunar date "sv;
    append_zero_padded(out, lunar.year, 4);
    out += lunar.leap_month ? "-leap " : "-";
    append_zero_padded(out, lunar.month, 2);
    out += '-';
    append_zero_padded(out, lunar.day, 2);
    out += " (on "sv;
  } else {
    out += language == PageLanguage::chinese ? "农历" : "農曆";
    append_zero_padded(out, lunar.year, 4);
    out += "年"sv;
    out += lunar_date_name(language, lunar.month, lunar.day, lunar.leap_month);
    out += " ("sv;
  }
  append_iso_date(out, day.date.year, day.date.month, day.date.day);
  out += ')';
}

// NAME:VALUE, the value a TEXT.
void add_text_line(std::string& out, std::string_view name, std::string_view text) {
  const std::size_t start = out.size();
  out += name;
  out += ':';
  append_ical_text(out, text);
  end_content_line(out, start);
}

// NAME;VALUE=DATE:YYYYMMDD.
void add_date_line(std::string& out, std::string_view name, const SolarDate& date) {
  const std::size_t start = out.size();
  out += name;
  out += ";VALUE=DATE:"sv;
  append_date_value(out, date);
  end_content_line(out, start);
}

// Adds the rule of a record that repeats by one; false for one that does not.
bool append_repeat_rule(std::string& out, const AgendaRecord& record) {
  switch (record.kind) {
    case RecordKind::dated:
      out += "FREQ=YEARLY;BYMONTH="sv;
      append_right_aligned(out, record.month, 0);
      out += ";BYMONTHDAY="sv;
      append_right_aligned(out, record.day, 0);
      return true;
    case RecordKind::monthly:
      out += "FREQ=MONTHLY;BYMONTHDAY="sv;
      append_right_aligned(out, record.day, 0);
      return true;
    case RecordKind::weekly:
      out += "FREQ=WEEKLY;BYDAY="sv;
      out += WEEKDAY_CODES[record.day];
      return true;
    default: return false;
  }
}

struct EventFields {
  std::string_view uid;  // with its "@lunarcal"
  const CalendarDay& day;
  std::string_view summary;
  std::string_view rule;     // RRULE, where a rule repeats it
  std::optional<int> alarm;  // days before, for a VALARM
};

// Adds NAME:VALUE as a content line.
void add_line(std::string& out, std::string_view name, std::string_view value) {
  const std::size_t start = out.size();
  out += name;
  out += ':';
  out += value;
  end_content_line(out, start);
}

void add_event(std::string& out, const EventFields& event, const IcalRequest& request) {
  append_content_line(out, "BEGIN:VEVENT");
  add_line(out, "UID", event.uid);
  add_line(out, "DTSTAMP", request.stamp);
  add_date_line(out, "DTSTART", event.day.date);
  add_date_line(out, "DTEND", next_day(event.day));
  if (!event.rule.empty()) add_line(out, "RRULE", event.rule);
  add_text_line(out, "SUMMARY", event.summary);
  const std::size_t start = out.size();
  out += "DESCRIPTION:"sv;
  append_lunar_description(out, event.day, request.language);  // nothing in it to escape
  end_content_line(out, start);
  append_content_line(out, "TRANSP:TRANSPARENT");
  if (event.alarm) {
    append_content_line(out, "BEGIN:VALARM");
    append_content_line(out, "ACTION:DISPLAY");
    add_text_line(out, "DESCRIPTION", event.summary);
    const std::size_t trigger = out.size();
    out += "TRIGGER:-P"sv;
    append_right_aligned(out, *event.alarm, 0);
    out += 'D';
    end_content_line(out, trigger);
    append_content_line(out, "END:VALARM");
  }
  append_content_line(out, "END:VEVENT");
}

void add_todo(std::string& out, std::string_view uid, std::string_view summary, const IcalRequest& request) {
  append_content_line(out, "BEGIN:VTODO");
  add_line(out, "UID", uid);
  add_line(out, "DTSTAMP", request.stamp);
  add_text_line(out, "SUMMARY", summary);
  append_content_line(out, "PRIORITY:1");
  append_content_line(out, "STATUS:NEEDS-ACTION");
  append_content_line(out, "END:VTODO");
}

// The UID of a record: from its kind, numbers and message, so that lines
// added or moved around it leave it as it was, with a count for records that
// are alike in all of these.
struct RecordUid {
  std::uint64_t hash = 0;
  int count = 1;  // the first of those alike is 1
};

std::vector<RecordUid> record_uids(const Agenda& agenda) {
  std::vector<RecordUid> uids;
  uids.reserve(agenda.records.size());
  std::unordered_map<std::uint64_t, int> seen;
  seen.reserve(agenda.records.size());
  for (const AgendaRecord& record : agenda.records) {
    std::uint64_t hash = FNV_START;  // of "kind|month|day|message"
    hash_text(hash, record_kind_name(record.kind));
    hash_text(hash, "|");
    hash_number(hash, record.month);
    hash_text(hash, "|");
    hash_number(hash, record.day);
    hash_text(hash, "|");
    hash_text(hash, record.text);
    uids.push_back(RecordUid{hash, ++seen[hash]});
  }
  return uids;
}

// Adds a record's UID: its hash in 16 hex digits, "-N" for the N-th of
// records alike.
void append_record_uid(std::string& out, const RecordUid& uid) {
  constexpr char HEX[] = "0123456789abcdef";
  char digits[16];
  for (int i = 0; i < 16; ++i) digits[i] = HEX[(uid.hash >> (60 - 4 * i)) & 0xF];
  out.append(digits, sizeof digits);
  if (uid.count > 1) {
    out += '-';
    append_right_aligned(out, uid.count, 0);
  }
}

// The festivals, New Year's Eve, the traditional days and the solar terms.
void add_calendar_days(OutputBuffer& buffer, const Agenda& agenda, const IcalRequest& request) {
  std::string& out = buffer.text();
  std::string uid;
  const auto add_day_event = [&](std::string_view kind, const CalendarDay& day, std::string_view name) {
    uid.assign(kind);
    append_date_value(uid, day.date);
    uid += "@lunarcal"sv;
    add_event(out, EventFields{uid, day, name, {}, std::nullopt}, request);
  };
  for (const CalendarDay& day : agenda.index.days) {
    const DayNames names = day_names(request.language, day);
    if (!names.festival.empty()) add_day_event("festival-", day, names.festival);
    if (!names.solar_term.empty()) add_day_event("term-", day, names.solar_term);
    buffer.line_done();
  }
}

}  // namespace

void write_ical(const Agenda& agenda, const IcalRequest& request, const OutputSink& write) {
  OutputBuffer buffer(write);
  std::string& out = buffer.text();
  append_content_line(out, "BEGIN:VCALENDAR");
  append_content_line(out, "VERSION:2.0");
  append_content_line(out, "PRODID:-//lunarcal//lunarcal " LUNARCAL_VERSION "//EN");
  append_content_line(out, "CALSCALE:GREGORIAN");
  const std::vector<RecordUid> uids = record_uids(agenda);
  std::string uid, rule;  // of the event being written, their room kept from event to event
  for (const int record : agenda.urgent) {
    uid.clear();
    append_record_uid(uid, uids[static_cast<std::size_t>(record)]);
    uid += "@lunarcal"sv;
    add_todo(out, uid, agenda.records[static_cast<std::size_t>(record)].text, request);
  }
  for (const AgendaOccurrence& occurrence : agenda.occurrences) {
    const AgendaRecord& record = agenda.records[static_cast<std::size_t>(occurrence.record)];
    const CalendarDay& day = agenda.index.days[static_cast<std::size_t>(occurrence.day)];
    rule.clear();
    const bool repeats = append_repeat_rule(rule, record);
    uid.clear();
    append_record_uid(uid, uids[static_cast<std::size_t>(occurrence.record)]);
    // A day that no rule names is an event of its own, known by its date.
    if (!repeats) {
      uid += '-';
      append_date_value(uid, day.date);
    }
    uid += "@lunarcal"sv;
    add_event(out,
              EventFields{uid, day, record.text, rule,
                          record.lead_days >= 0 ? std::optional<int>(record.lead_days) : std::nullopt},
              request);
    buffer.line_done();
  }
  if (request.festivals) add_calendar_days(buffer, agenda, request);
  append_content_line(out, "END:VCALENDAR");
}

std::string ical_stamp(const ClockReading& now) {
  const long long local_seconds = static_cast<long long>(lunar_day_offset(now.date)) * 86400 + now.time.hour * 3600 +
                                  now.time.minute * 60 + now.time.second;
  const long long utc = local_seconds - now.utc_offset_seconds;
  const auto day = static_cast<LunarDayOffset>(floor_div(static_cast<int>(utc / 60), 1440));
  const int seconds = static_cast<int>(utc - static_cast<long long>(day) * 86400);
  const SolarDate date = solar_date_from_offset(day);
  return date_value(date) + format_text("T%02d%02d%02dZ", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

int show_ical_export(const CommandLine& command_line, const ClockReading& now, Console& console,
                     const FileReader& files) {
  std::string error;
  const std::optional<SolarDate> first = asked_day(command_line, now.date, error);
  if (!first) return print_fatal_message(console, error);
  // From the day asked for to the end of the last year exported, or of the
  // lunar calendar.
  const int last_year = first->year + command_line.export_years - 1;
  const LunarDayOffset last =
      last_year > 2100 ? LAST_LUNAR_OFFSET : lunar_day_offset(SolarDate{static_cast<std::int16_t>(last_year), 12, 31});
  const int count = last - lunar_day_offset(*first) + 1;
  const Agenda agenda =
      gather_agenda(files, command_line.reminder_file.value_or(REMINDER_FILE_NAME), command_line.reminder_file.has_value(),
                    *first, count, AgendaTexts::as_stored, AgendaDays::first_of_rules);
  const IcalRequest request{environment_page_language(), ical_stamp(now), command_line.festivals};
  write_ical(agenda, request, [&console](std::string_view text) { console.host.write_stdout(text); });
  if (agenda.failure) {
    print_reading_failure(console, *agenda.failure);
    return 1;
  }
  return 0;
}

}  // namespace lunarcal
