#include "support/two_readings.h"

#include <tuple>
#include <utility>
#include <vector>

#include "calendar/solar_date.h"
#include "support/reminder_reading.h"
#include "text/line_scan.h"

namespace lunarcal {
namespace {

struct Reading {
  ReminderFileReading file;
  std::vector<RecordRead> records;
  std::vector<std::string> texts;  // of the records: their views look into a content that moves
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> settled;  // records, settled, read_to
};

// How a reading listens: to its records, to how far its one-time records
// are settled (as a run of today does), and whether it keeps those records.
struct Listening {
  bool records = true;
  bool settled = true;
  bool one_time_records = true;
  const MonthDaySet* records_on = nullptr;  // the days of the records needed, where not all are
  bool wide_scan = true;                    // the quiet records passed by the loop built for AVX2, where there is one
};

Reading read_with(const std::string& content, const ReportDay& day, const FileReader& files, bool plain_records,
                  Listening listening = {}) {
  Reading reading;
  const RecordSink records = [&reading](const RecordRead& record) {
    reading.records.push_back(record);
    reading.texts.emplace_back(record.text);
  };
  const SettledSink settled{[&reading](const DoneItemFlags& done, std::size_t count, std::size_t read_to) {
                              reading.settled.emplace_back(done.size(), count, read_to);
                            },
                            1};
  ReadingOptions options{listening.records ? &records : nullptr, true, listening.settled ? &settled : nullptr};
  options.plain_records = plain_records;
  options.one_time_records = listening.one_time_records;
  options.records_on = listening.records_on;
  options.wide_scan = listening.wide_scan;
  reading.file = read_reminder_file(content, day, files, options);
  return reading;
}

auto entry_fields(const ReminderEntry& e) {
  return std::tie(e.kind_or_month, e.day, e.text, e.kind, e.lead_days, e.file, e.line);
}

auto record_fields(const RecordRead& r) {
  return std::tie(r.kind, r.month, r.day, r.lead_days, r.passed, r.file, r.line);
}

// The first difference between two readings, but for the records told; and
// but for the one-time records where the first keeps none.
std::optional<std::string> selections_differ(const Reading& plain, const Reading& exact, bool one_time_records = true) {
  const ReminderSelection& a = plain.file.selection;
  const ReminderSelection& b = exact.file.selection;
  if (a.list.entries.size() != b.list.entries.size()) return "the number of due reminders";
  for (std::size_t i = 0; i < a.list.entries.size(); ++i)
    if (entry_fields(a.list.entries[i]) != entry_fields(b.list.entries[i])) return "due reminder " + std::to_string(i);
  if (one_time_records ? a.done != b.done : !a.done.empty()) return "the one-time records";
  if (one_time_records && plain.settled != exact.settled) return "the settled records told";
  if (a.includes != b.includes || a.include_paths != b.include_paths) return "the includes";
  if (a.fatal.has_value() != b.fatal.has_value() || (a.fatal && a.fatal->text != b.fatal->text))
    return "the failure";
  if (a.missing_include != b.missing_include) return "the missing include";
  if (a.unread_lines != b.unread_lines) return "the lines read as nothing";
  return std::nullopt;
}

// The `count` days from `date` on, as an agenda of them needs them; none
// where `date` is no day.
MonthDaySet days_from(SolarDate date, int count) {
  MonthDaySet days{};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > month_days(date.year, date.month)) return days;
  for (int i = 0; i < count; ++i, date = day_after(date))
    days[static_cast<std::size_t>(date.month)] |= std::uint32_t{1} << date.day;
  return days;
}

// The first difference between the records that two readings told, among
// those on `days`: a dated or one-time record on any other day need not be
// told.
std::optional<std::string> records_on_days_differ(const Reading& a, const Reading& b, const MonthDaySet& days) {
  const auto on_days = [&days](const Reading& reading) {
    std::vector<std::pair<RecordRead, std::string>> records;
    for (std::size_t i = 0; i < reading.records.size(); ++i) {
      const RecordRead& r = reading.records[i];
      if ((r.kind == RecordKind::dated || r.kind == RecordKind::one_time) && !holds_day(days, r.month, r.day)) continue;
      records.emplace_back(r, reading.texts[i]);
    }
    return records;
  };
  const auto first = on_days(a), second = on_days(b);
  if (first.size() != second.size()) return "the number of records told on the days needed";
  for (std::size_t i = 0; i < first.size(); ++i)
    if (record_fields(first[i].first) != record_fields(second[i].first) || first[i].second != second[i].second)
      return "record told on the days needed " + std::to_string(i);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readings_differ(const std::string& content, const ReportDay& day, const FileReader& files) {
  const Reading plain = read_with(content, day, files, true);
  const Reading exact = read_with(content, day, files, false);
  if (std::optional<std::string> difference = selections_differ(plain, exact)) return difference;
  if (plain.records.size() != exact.records.size()) return "the number of records told";
  for (std::size_t i = 0; i < plain.records.size(); ++i)
    if (record_fields(plain.records[i]) != record_fields(exact.records[i]) || plain.texts[i] != exact.texts[i])
      return "record told " + std::to_string(i);
  // Where no one listens to the records, the reading may pass them quicker
  // still; and where the records of some days only are needed, as an agenda
  // of the next 40 days needs them, it may pass the others untold. Both
  // with each loop that passes them.
  const MonthDaySet days = days_from(day.date, 40);
  for (const bool wide : {true, false}) {
    if (!wide && !wide_scan()) break;  // a processor without AVX2 has one loop
    const std::string loop = wide ? "" : ", by the loop of any processor";
    if (std::optional<std::string> difference =
            selections_differ(read_with(content, day, files, true, Listening{false, true, true, nullptr, wide}), exact))
      return *difference + ", with no records told" + loop;
    const Reading some_days = read_with(content, day, files, true, Listening{true, true, true, &days, wide});
    if (std::optional<std::string> difference = selections_differ(some_days, exact))
      return *difference + ", with the records of some days told" + loop;
    if (std::optional<std::string> difference = records_on_days_differ(some_days, exact, days))
      return *difference + loop;
  }
  // A question keeps no one-time records, and finds the same due reminders.
  if (std::optional<std::string> difference =
          selections_differ(read_with(content, day, files, true, Listening{false, false, false}), exact, false))
    return *difference + ", in a question";
  return std::nullopt;
}

}  // namespace lunarcal
