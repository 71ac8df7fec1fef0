#include "driver/ical_export.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "calendar/lunar_date.h"
#include "calendar/day_summary.h"
#include "driver/record_reading.h"
#include "driver/run.h"
#include "month_view/calendar_names.h"
#include "reminders/reminder_file_rewrite.h"
#include "screen/console.h"
#include "text/format_text.h"
#include "text/ical_text.h"
#include "text/put_text.h"

namespace lunarcal {
namespace {

using namespace std::string_view_literals;  // a literal's length known where it is written

constexpr std::string_view WEEKDAY_CODES[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// A 64-bit FNV-1a hash, taken a piece at a time: the same text gives the
// same UID on every machine.
constexpr std::uint64_t FNV_START = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

void hash_text(std::uint64_t& hash, std::string_view text) {
#pragma GCC unroll 8
  for (const char ch : text) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= FNV_PRIME;
  }
}

void hash_number(std::uint64_t& hash, int value) {
  char digits[16];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  hash_text(hash, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// A date as YYYYMMDD, or as YYYY-MM-DD where `dashes`.
void put_solar_date(char*& at, const SolarDate& date, bool dashes) {
  put_date(at, date.year, date.month, date.day, dashes);
}

void append_date_digits(std::string& out, const SolarDate& date, bool dashes) {
  char digits[DATE_ROOM];
  char* at = digits;
  put_solar_date(at, date, dashes);
  out.append(digits, static_cast<std::size_t>(at - digits));
}

void append_date_value(std::string& out, const SolarDate& date) { append_date_digits(out, date, false); }

std::string date_value(const SolarDate& date) {
  std::string value;
  append_date_value(value, date);
  return value;
}

// The day after `day`, for DTEND.
SolarDate next_day(const CalendarDay& day) { return day_after(day.date); }

// "Lunar date 2027-05-13 (on 2027-06-17)", "Lunar date 2025-leap 06-01 (on
// 2025-07-25)"; "农历2027年五月十三 (2027-06-17)".
void append_lunar_description(std::string& out, const CalendarDay& day, PageLanguage language) {
  const LunarDayInfo& lunar = day.lunar;
  if (language == PageLanguage::english) {
    // "Lunar date YYYY-MM-DD (on YYYY-MM-DD)", or "YYYY-leap MM-DD", in one piece.
    char text[2 * DATE_ROOM + 32];
    char* at = text;
    put(at, "Lunar date "sv);
    if (lunar.leap_month) {
      put_zero_padded(at, lunar.year, 4);
      put(at, "-leap "sv);
      put_zero_padded(at, lunar.month, 2);
      *at++ = '-';
      put_zero_padded(at, lunar.day, 2);
    } else {
      put_date(at, lunar.year, lunar.month, lunar.day, true);
    }
    put(at, " (on "sv);
    put_solar_date(at, day.date, true);
    *at++ = ')';
    out.append(text, static_cast<std::size_t>(at - text));
  } else {
    out += language == PageLanguage::chinese ? "农历" : "農曆";
    append_zero_padded(out, lunar.year, 4);
    out += "年"sv;
    out += lunar_date_name(language, lunar.month, lunar.day, lunar.leap_month);
    out += " ("sv;
    append_date_digits(out, day.date, true);
    out += ')';
  }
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

// What every event and to-do takes from the export as a whole: its request,
// the DTSTAMP line, and room for the escaped text of each.
struct EventWriting {
  const IcalRequest& request;
  std::string stamp_line;
  std::string escaped;
  std::string description;
};

EventWriting event_writing(const IcalRequest& request) {
  EventWriting writing{request, {}, {}, {}};
  append_content_line(writing.stamp_line, "DTSTAMP:" + request.stamp);
  return writing;
}

// A content line of `pieces`, folded.
void put_line(char*& at, std::initializer_list<std::string_view> pieces) {
  char* const start = at;
  for (const std::string_view piece : pieces) put(at, piece);
  at = start + fold_content_line(start, static_cast<std::size_t>(at - start));
}

// The lines that need no fold are put in as few pieces as the event has.
void add_event(std::string& out, const EventFields& event, EventWriting& writing) {
  // The summary, escaped once for it and for the alarm, and the description.
  writing.escaped.clear();
  append_ical_text(writing.escaped, event.summary);
  writing.description.clear();
  append_lunar_description(writing.description, event.day, writing.request.language);  // nothing in it to escape
  // Room for every piece and the folds of its lines, which add less than a
  // tenth: the fixed lines and numbers take less than 400 bytes.
  const std::size_t start = out.size();
  out.resize(start + 400 + writing.stamp_line.size() +
             2 * (event.uid.size() + event.rule.size() + writing.description.size() + 2 * writing.escaped.size()));
  char* at = out.data() + start;
  put(at, "BEGIN:VEVENT\r\n"sv);
  put_line(at, {"UID:"sv, event.uid});
  put(at, writing.stamp_line);
  put(at, "DTSTART;VALUE=DATE:"sv);
  put_solar_date(at, event.day.date, false);
  put(at, "\r\nDTEND;VALUE=DATE:"sv);
  put_solar_date(at, next_day(event.day), false);
  put(at, "\r\n"sv);
  if (!event.rule.empty()) put_line(at, {"RRULE:"sv, event.rule});
  put_line(at, {"SUMMARY:"sv, writing.escaped});
  put_line(at, {"DESCRIPTION:"sv, writing.description});
  if (!event.alarm) {
    put(at, "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n"sv);
  } else {
    put(at, "TRANSP:TRANSPARENT\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"sv);
    put_line(at, {"DESCRIPTION:"sv, writing.escaped});
    put(at, "TRIGGER:-P"sv);
    at = std::to_chars(at, at + 16, *event.alarm).ptr;
    put(at, "D\r\nEND:VALARM\r\nEND:VEVENT\r\n"sv);
  }
  assert(at <= out.data() + out.size());  // the room made was enough
  out.resize(static_cast<std::size_t>(at - out.data()));
}

void add_todo(std::string& out, std::string_view uid, std::string_view summary, EventWriting& writing) {
  out += "BEGIN:VTODO\r\n"sv;
  add_line(out, "UID", uid);
  out += writing.stamp_line;
  writing.escaped.clear();
  append_ical_text(writing.escaped, summary);
  add_line(out, "SUMMARY", writing.escaped);
  out += "PRIORITY:1\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"sv;
}

// The UID of a record: from its kind, numbers and message, so that lines
// added or moved around it leave it as it was, with a count for records that
// are alike in all of these.
struct RecordUid {
  std::uint64_t hash = 0;
  int count = 1;  // the first of those alike is 1
};

// The hash of each record's "kind|month|day|", to go on with its message.
std::uint64_t head_hash(const AgendaRecord& record) {
  std::uint64_t hash = FNV_START;
  hash_text(hash, record_kind_name(record.kind));
  hash_text(hash, "|");
  hash_number(hash, record.month);
  hash_text(hash, "|");
  hash_number(hash, record.day);
  hash_text(hash, "|");
  return hash;
}

// Takes the messages of the records into their hashes, which hold their
// heads' hashes. Each byte's step waits for the multiplication of the byte
// before, so four records are hashed side by side, each from its own
// quarter of the records, and their multiplications overlap.
void hash_messages(const Agenda& agenda, std::vector<RecordUid>& uids) {
  constexpr std::size_t LANES = 4;
  struct Lane {
    std::size_t record, end;   // the records of its quarter still to be hashed
    const unsigned char* at;   // the bytes of its record's message still to be taken
    const unsigned char* stop;
  };
  const auto begin_record = [&](Lane& lane) {
    const std::string_view text = agenda.records[lane.record].text;
    lane.at = reinterpret_cast<const unsigned char*>(text.data());
    lane.stop = lane.at + text.size();
  };
  Lane lanes[LANES];
  for (std::size_t i = 0; i < LANES; ++i) {
    lanes[i] = Lane{uids.size() * i / LANES, uids.size() * (i + 1) / LANES, nullptr, nullptr};
    if (lanes[i].record != lanes[i].end) begin_record(lanes[i]);
  }
  const auto busy = [&] {
    for (const Lane& lane : lanes)
      if (lane.record == lane.end) return false;
    return true;
  };
  while (busy()) {
    std::size_t steps = SIZE_MAX;
    for (const Lane& lane : lanes) steps = std::min(steps, static_cast<std::size_t>(lane.stop - lane.at));
    std::uint64_t a = uids[lanes[0].record].hash, b = uids[lanes[1].record].hash;
    std::uint64_t c = uids[lanes[2].record].hash, d = uids[lanes[3].record].hash;
    for (std::size_t step = 0; step < steps; ++step) {
      a = (a ^ lanes[0].at[step]) * FNV_PRIME;
      b = (b ^ lanes[1].at[step]) * FNV_PRIME;
      c = (c ^ lanes[2].at[step]) * FNV_PRIME;
      d = (d ^ lanes[3].at[step]) * FNV_PRIME;
    }
    uids[lanes[0].record].hash = a;
    uids[lanes[1].record].hash = b;
    uids[lanes[2].record].hash = c;
    uids[lanes[3].record].hash = d;
    // A lane whose message is done goes on to its next record.
    for (Lane& lane : lanes) {
      lane.at += steps;
      if (lane.at == lane.stop && ++lane.record != lane.end) begin_record(lane);
    }
  }
  // What is left of the quarters not yet done, one record after another.
  for (Lane& lane : lanes) {
    if (lane.record == lane.end) continue;
    hash_text(uids[lane.record].hash, std::string_view(reinterpret_cast<const char*>(lane.at),
                                                          static_cast<std::size_t>(lane.stop - lane.at)));
    for (++lane.record; lane.record != lane.end; ++lane.record)
      hash_text(uids[lane.record].hash, agenda.records[lane.record].text);
  }
}

std::vector<RecordUid> record_uids(const Agenda& agenda) {
  std::vector<RecordUid> uids;
  uids.reserve(agenda.records.size());
  // Each hash is of "kind|month|day|message": the heads first, then the messages.
  for (const AgendaRecord& record : agenda.records) uids.push_back(RecordUid{head_hash(record), 0});
  hash_messages(agenda, uids);
  // The last record seen of each hash, in a table of open addressing at
  // most half full: a map of nodes would allocate one for every record.
  std::size_t slots = 2;
  while (slots < 2 * uids.size()) slots *= 2;
  std::vector<std::uint32_t> last_seen(slots, 0);  // 1 + the record's number; 0: a free slot
  // The slots lie at random: that of a record a little ahead is asked for early.
  constexpr std::size_t AHEAD = 16;
  for (std::size_t number = 0; number < uids.size(); ++number) {
    if (number + AHEAD < uids.size()) __builtin_prefetch(&last_seen[uids[number + AHEAD].hash & (slots - 1)]);
    RecordUid& uid = uids[number];
    std::size_t at = uid.hash & (slots - 1);
    while (last_seen[at] != 0 && uids[last_seen[at] - 1].hash != uid.hash) at = (at + 1) & (slots - 1);
    uid.count = last_seen[at] == 0 ? 1 : uids[last_seen[at] - 1].count + 1;
    last_seen[at] = static_cast<std::uint32_t>(number + 1);
  }
  return uids;
}

// Adds a record's UID: its hash in 16 hex digits, "-N" for the N-th of
// records alike.
void append_record_uid(std::string& out, const RecordUid& uid) {
  // The two hex digits of each byte, one after the other.
  static constexpr std::array<char, 512> HEX_PAIRS = [] {
    constexpr char HEX[] = "0123456789abcdef";
    std::array<char, 512> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
      pairs[2 * byte] = HEX[byte >> 4];
      pairs[2 * byte + 1] = HEX[byte & 0xF];
    }
    return pairs;
  }();
  char digits[16];
  for (int i = 0; i < 8; ++i) std::memcpy(digits + 2 * i, &HEX_PAIRS[2 * ((uid.hash >> (56 - 8 * i)) & 0xFF)], 2);
  out.append(digits, sizeof digits);
  if (uid.count > 1) {
    out += '-';
    append_right_aligned(out, uid.count, 0);
  }
}

// The festivals, New Year's Eve, the traditional days and the solar terms.
void add_calendar_days(OutputBuffer& buffer, const Agenda& agenda, EventWriting& writing) {
  std::string& out = buffer.text();
  std::string uid;
  const auto add_day_event = [&](std::string_view kind, const CalendarDay& day, std::string_view name) {
    uid.assign(kind);
    append_date_value(uid, day.date);
    uid += "@lunarcal"sv;
    add_event(out, EventFields{uid, day, name, {}, std::nullopt}, writing);
  };
  for (const CalendarDay& day : agenda.index.days) {
    const DayNames names = day_names(writing.request.language, day);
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
  EventWriting writing = event_writing(request);
  std::string uid, rule;  // of the event being written, their room kept from event to event
  for (const int record : agenda.urgent) {
    uid.clear();
    append_record_uid(uid, uids[static_cast<std::size_t>(record)]);
    uid += "@lunarcal"sv;
    add_todo(out, uid, agenda.records[static_cast<std::size_t>(record)].text, writing);
  }
  for (std::size_t next = 0; next < agenda.occurrences.size(); ++next) {
    prefetch_occurrences_ahead(agenda, next);
    // The UIDs lie in file order too.
    if (next + 2 * PREFETCH_AHEAD < agenda.occurrences.size())
      __builtin_prefetch(&uids[static_cast<std::size_t>(agenda.occurrences[next + 2 * PREFETCH_AHEAD].record)]);
    const AgendaOccurrence& occurrence = agenda.occurrences[next];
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
              writing);
    buffer.line_done();
  }
  if (request.festivals) add_calendar_days(buffer, agenda, writing);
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
