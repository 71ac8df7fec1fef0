// Any bytes as a reminder file, read and pruned for any reported date. The
// first three bytes are the reported month, day and weekday; the rest is the
// content of the reminder file. Every run checks that:
//   - a file without an expired one-time record comes out unchanged;
//   - the kept ranges are in order, apart, and not empty;
//   - every removed stretch starts a line (or follows text that stays on it),
//     ends one, and holds a flagged record;
//   - every byte of a flagged record is removed, but for a line end kept
//     behind text before it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reminders/pruned_content.h"
#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool is_line_end_at(std::string_view content, std::size_t pos) {
  return pos == content.size() || content[pos] == '\n' ||
         (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n');
}

// The stretches between the kept ranges.
std::vector<lunarcal::ByteRange> removed_between(std::string_view content,
                                                 const std::vector<lunarcal::ByteRange>& kept) {
  std::vector<lunarcal::ByteRange> removed;
  std::size_t from = 0;
  for (const lunarcal::ByteRange& range : kept) {
    if (range.begin < from || range.end <= range.begin || range.end > content.size()) fail("kept ranges out of order");
    if (range.begin > from) removed.push_back({from, range.begin});
    from = range.end;
  }
  if (from < content.size()) removed.push_back({from, content.size()});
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
  for (const lunarcal::ByteRange& range : removed) {
    const bool starts_line = range.begin == 0 || content[range.begin - 1] == '\n' || content[range.begin] == ' ' ||
                             content[range.begin] == '\t' || content[range.begin] == 'd';
    if (!starts_line) fail("a range starts inside a word");
    if (!(range.end == content.size() || content[range.end - 1] == '\n' || is_line_end_at(content, range.end)))
      fail("a range ends inside a line");
    bool holds_record = false;
    for (const lunarcal::RecordSpan& span : spans) holds_record |= span.begin >= range.begin && span.begin < range.end;
    if (!holds_record) fail("a range holds no flagged record");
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
  if (reading.selection.fatal_message) return 0;  // such a run prunes nothing
  check_pruning(reading.input.content, reading.selection.done);
  return 0;
}
