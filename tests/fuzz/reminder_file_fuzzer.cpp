// Any bytes as a reminder file, read and pruned for any reported date. The
// first three bytes are the reported month, day and weekday; the rest is the
// content of "calendar". Every run checks that:
//   - the reminder list never holds more than MAX_REMINDERS entries;
//   - a file without an expired one-time record comes out unchanged;
//   - the pruned content is the input less whole lines of flagged one-time
//     records, in order, never a byte more.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reminders/reminder_file_rewrite.h"
#include "reminders/reminder_input.h"
#include "reminders/reminder_selection.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void write_file(const char* name, const char* content) {
  if (FILE* file = std::fopen(name, "w")) {
    std::fputs(content, file);
    std::fclose(file);
  }
}

bool is_line_end_at(std::string_view content, std::size_t pos) {
  return pos == content.size() || content[pos] == '\n' ||
         (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n');
}

void check_pruning(std::string_view content, const lunarcal::ReminderSelection& selection) {
  const std::vector<lunarcal::RecordSpan>& spans = selection.done.expired_records;
  const std::string pruned = lunarcal::pruned_content(content, spans);
  if (spans.empty()) {
    if (pruned != content) fail("a file without expired records changed");
    return;
  }
  std::size_t flagged = 0;
  for (bool expired : selection.done.expired) flagged += expired;
  if (spans.size() > flagged) fail("more records removed than flagged");

  const std::vector<lunarcal::ByteRange> ranges = lunarcal::removed_ranges(content, spans);
  std::string kept;
  std::size_t from = 0;
  for (const lunarcal::ByteRange& range : ranges) {
    if (range.begin < from || range.end < range.begin || range.end > content.size()) fail("ranges out of order");
    // A range starts a line (or follows text that stays on it) and ends one.
    const bool starts_line = range.begin == 0 || content[range.begin - 1] == '\n' || content[range.begin] == ' ' ||
                             content[range.begin] == '\t' || content[range.begin] == 'd';
    if (!starts_line) fail("a range starts inside a word");
    if (!(range.end == content.size() || content[range.end - 1] == '\n' || is_line_end_at(content, range.end)))
      fail("a range ends inside a line");
    bool holds_record = false;
    for (const lunarcal::RecordSpan& span : spans) holds_record |= span.begin >= range.begin && span.begin < range.end;
    if (!holds_record) fail("a range holds no flagged record");
    kept.append(content.substr(from, range.begin - from));
    from = range.end;
  }
  kept.append(content.substr(from));
  if (kept != pruned) fail("pruned content is not the input less the ranges");

  // Every flagged record goes whole, but for a line end kept behind text before it.
  for (const lunarcal::RecordSpan& span : spans) {
    if (content[span.begin] != 'd') fail("a flagged record does not start with its key");
    for (std::size_t pos = span.begin; pos < span.end; ++pos) {
      if (content[pos] == '\n' || content[pos] == '\r') continue;
      bool removed = false;
      for (const lunarcal::ByteRange& range : ranges) removed |= pos >= range.begin && pos < range.end;
      if (!removed) fail("part of a flagged record stayed");
    }
  }
}

char scratch[] = "/tmp/lunarcal-fuzz-XXXXXX";

void remove_scratch() {
  for (const char* name : {"a", "b", "self"}) unlink((std::string(scratch) + "/" + name).c_str());
  rmdir(scratch);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Included files resolve in a scratch directory of their own.
  if (mkdtemp(scratch) == nullptr || chdir(scratch) != 0) std::abort();
  std::atexit(remove_scratch);
  write_file("a", "M 1 0 from a\nd1 1 0 old in a\ninclude b\n");
  write_file("b", "W 0 6 from b\n");
  write_file("self", "include self\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const auto month = static_cast<std::int16_t>(static_cast<std::int8_t>(data[0]));
  const auto day = static_cast<std::int16_t>(static_cast<std::int8_t>(data[1]));
  const auto weekday = static_cast<std::int16_t>(data[2] % 7);
  lunarcal::ReminderInput input{std::string(reinterpret_cast<const char*>(data) + 3, size - 3)};
  std::int16_t hour_offset = 0, minute_offset = 0;
  lunarcal::read_settings_numbers(input, hour_offset, minute_offset);
  const lunarcal::ReminderSelection selection =
      lunarcal::read_reminders(input, lunarcal::FileIdentity{}, month, day, weekday);
  if (selection.list.count < 0 || selection.list.count > lunarcal::MAX_REMINDERS) fail("too many reminders");
  if (selection.fatal_message) return 0;  // such a run prunes nothing
  check_pruning(input.content, selection);
  return 0;
}
