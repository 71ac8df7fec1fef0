// Any bytes as a reminder file, read and pruned for any reported date. The
// first three bytes are the reported month, day and weekday; the rest is the
// content of the reminder file. Every run checks that:
//   - a file without an expired one-time record comes out unchanged;
//   - the kept ranges are in order, apart, and not empty;
//   - every removed stretch holds a flagged record, and nothing but flagged
//     records and the blanks before them;
//   - every byte of a flagged record is removed, but for a line end kept
//     behind text before it;
//   - no removed record runs past its line end: numbers it took from the
//     lines below keep it in the file;
//   - reading the pruned file again gives exactly the records of the first
//     reading less the removed ones: the same due reminders, the same
//     one-time records with their flags, the same includes;
//   - a reading that tells at every record how far the one-time records are
//     settled tells nothing that its end belies, and the content written
//     from what it told is the pruned content;
//   - reading plain records in fewer steps gives exactly what reading every
//     line step by step gives;
//   - the scan of every width finds the line ends and counts the characters
//     that walking the characters finds, from the start of each line, and
//     each line piece ends where the walk ends it;
//   - the content made safe to show is what showing it a character at a
//     time gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reminders/pruned_content.h"
#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"
#include "support/settled_reading.h"
#include "support/two_readings.h"
#include "support/walked_scan.h"
#include "support/walked_text.h"
#include "text/visible_text.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The stretches between the kept ranges.
std::vector<lunarcal::ByteRange> removed_between(std::string_view content,
                                                 const std::vector<lunarcal::ByteRange>& kept) {
  std::vector<lunarcal::ByteRange> removed;
  lunarcal::FileOffset from = 0;
  for (const lunarcal::ByteRange& range : kept) {
    if (range.begin < from || range.end <= range.begin || range.end > content.size()) fail("kept ranges out of order");
    if (range.begin > from) removed.push_back({from, range.begin});
    from = range.end;
  }
  if (from < content.size()) removed.push_back({from, static_cast<lunarcal::FileOffset>(content.size())});
  return removed;
}

void check_pruning(std::string_view content, const lunarcal::DoneItemFlags& done) {
  const std::vector<lunarcal::RecordSpan> spans = lunarcal::expired_records(done);
  const std::vector<lunarcal::ByteRange> kept = lunarcal::kept_ranges(content, spans);
  const std::vector<lunarcal::ByteRange> removed = removed_between(content, kept);
  if (spans.empty()) {
    if (!removed.empty()) fail("a file without expired records changed");
    return;
  }
  // Every removed byte belongs to a flagged record (whose span takes in its
  // line end) or is a blank before one.
  std::vector<bool> may_go(content.size(), false);
  for (const lunarcal::RecordSpan& span : spans) {
    for (std::size_t pos = span.begin; pos < span.end; ++pos) may_go[pos] = true;
    for (std::size_t pos = span.begin; pos > span.skipped_from && (content[pos - 1] == ' ' || content[pos - 1] == '\t'); --pos)
      may_go[pos - 1] = true;
  }
  for (const lunarcal::ByteRange& range : removed) {
    bool holds_record = false;
    for (const lunarcal::RecordSpan& span : spans) holds_record |= span.begin >= range.begin && span.begin < range.end;
    if (!holds_record) fail("a range holds no flagged record");
    for (std::size_t pos = range.begin; pos < range.end; ++pos)
      if (!may_go[pos]) fail("a byte outside the flagged records was removed");
  }
  for (const lunarcal::RecordSpan& span : spans) {
    const std::string_view record = content.substr(span.begin, span.end - span.begin);
    const std::size_t line_end = record.find_first_of("\r\n");
    if (line_end != std::string_view::npos) {
      const std::string_view rest = record.substr(line_end);
      if (rest != "\n" && rest != "\r" && rest != "\r\n") fail("a removed record runs past its line end");
    }
  }
  for (const lunarcal::RecordSpan& span : spans) {
    if (content[span.begin] != 'd') fail("a flagged record does not start with its key");
    for (std::size_t pos = span.begin; pos < span.end; ++pos) {
      if (content[pos] == '\n' || content[pos] == '\r') continue;
      bool gone = false;
      for (const lunarcal::ByteRange& range : removed) gone |= pos >= range.begin && pos < range.end;
      if (!gone) fail("part of a flagged record stayed");
    }
  }
}

struct OneTimeFlag {
  int file;
  bool expired;
  friend bool operator==(const OneTimeFlag&, const OneTimeFlag&) = default;
};

std::vector<OneTimeFlag> flags(const lunarcal::DoneItemFlags& done, bool without_removed) {
  std::vector<OneTimeFlag> list;
  for (const lunarcal::OneTimeRecord& record : done)
    if (!(without_removed && record.expired && !record.needed && record.file == 0))
      list.push_back({record.file, record.expired});
  return list;
}

bool same_entries(const lunarcal::ReminderList& a, const lunarcal::ReminderList& b) {
  if (a.entries.size() != b.entries.size()) return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    const lunarcal::ReminderEntry& x = a.entries[i];
    const lunarcal::ReminderEntry& y = b.entries[i];
    if (x.kind_or_month != y.kind_or_month || x.day != y.day || x.text != y.text) return false;
  }
  return true;
}

void check_reading_again(const lunarcal::ReminderFileReading& first, const lunarcal::ReportDay& report,
                         const lunarcal::FileReader& files) {
  const std::string_view content = first.input.content;
  const std::string pruned = lunarcal::pruned_content(content, lunarcal::expired_records(first.selection.done));
  const lunarcal::ReminderFileReading again = lunarcal::read_reminder_file(pruned, report, files);
  if (again.hour_offset != first.hour_offset || again.minute_offset != first.minute_offset)
    fail("the settings numbers read otherwise after pruning");
  if (again.selection.fatal) fail("the pruned file does not read to its end");
  if (!same_entries(again.selection.list, first.selection.list)) fail("other reminders are due after pruning");
  if (flags(again.selection.done, false) != flags(first.selection.done, true))
    fail("other one-time records after pruning");
  if (again.selection.includes != first.selection.includes) fail("other includes after pruning");
}

const lunarcal::MemoryFileReader INCLUDED_FILES({
    {"a", "M 1 0 from a\nd1 1 0 old in a\ninclude b\n"},
    {"b", "W 0 6 from b\n"},
    {"self", "include self\n"},
});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const auto month = static_cast<std::int16_t>(static_cast<std::int8_t>(data[0]));
  const auto day = static_cast<std::int16_t>(static_cast<std::int8_t>(data[1]));
  const auto weekday = static_cast<std::int16_t>(data[2] % 7);
  const lunarcal::ReportDay report{lunarcal::SolarDate{1995, month, day}, weekday};
  const lunarcal::ReminderFileReading reading = lunarcal::read_reminder_file(
      std::string(reinterpret_cast<const char*>(data) + 3, size - 3), report, INCLUDED_FILES);
  if (reading.selection.fatal) return 0;  // such a run prunes nothing
  check_pruning(reading.input.content, reading.selection.done);
  check_reading_again(reading, report, INCLUDED_FILES);
  const lunarcal::SettledReading settling = lunarcal::read_settling(
      std::string(reinterpret_cast<const char*>(data) + 3, size - 3), report, INCLUDED_FILES);
  if (settling.broken) fail(settling.broken->c_str());
  if (!reading.selection.missing_include &&
      settling.written != lunarcal::pruned_content(reading.input.content, lunarcal::expired_records(reading.selection.done)))
    fail("the content written while reading is not the pruned content");
  if (const std::optional<std::string> difference = lunarcal::readings_differ(
          std::string(reinterpret_cast<const char*>(data) + 3, size - 3), report, INCLUDED_FILES))
    fail(("the two readings differ in " + *difference).c_str());
  if (const std::optional<std::string> difference =
          lunarcal::scans_differ(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3)))
    fail(("the walk differs from " + *difference).c_str());
  const std::string_view content(reinterpret_cast<const char*>(data) + 3, size - 3);
  if (lunarcal::visible_text(content) != lunarcal::shown_by_character(content))
    fail("the text made safe to show differs from the character walk");
  return 0;
}
