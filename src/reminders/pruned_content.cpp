#include "reminders/pruned_content.h"


#include "text/line_ends.h"

namespace lunarcal {
namespace {


// The bytes of the line end that `content` has right before `end`: 2 for
// CR LF, 1 for LF or a lone CR, 0 for none.
std::size_t line_end_before(std::string_view content, std::size_t end) {
  if (end == 0) return 0;
  if (content[end - 1] == '\r') return 1;
  if (content[end - 1] != '\n') return 0;
  return end >= 2 && content[end - 2] == '\r' ? 2 : 1;
}

// The bytes that removing the record at `span` takes out of `content`. Only
// the blanks that the reading skipped right before the record are looked at,
// so that pruning takes time linear in the file however long its lines.
ByteRange removed_range(std::string_view content, const RecordSpan& span) {
  std::size_t blanks_from = span.begin;
  while (blanks_from > span.skipped_from && is_space_or_tab(content[blanks_from - 1])) --blanks_from;
  const bool starts_line = blanks_from == 0 || is_line_end_byte(content[blanks_from - 1]);
  const std::size_t line_end = line_end_before(content, span.end);
  const bool ends_line = span.end == content.size() || line_end != 0;
  const auto from = static_cast<FileOffset>(blanks_from);
  if (starts_line) return ByteRange{from, span.end};  // with its blanks and lines
  // Text before the record stays on its line, and so does that line's end.
  if (ends_line) return ByteRange{from, static_cast<FileOffset>(span.end - line_end)};
  // The rest of a cut message's line stays too: a blank keeps it apart.
  return ByteRange{span.begin, span.end};
}

}  // namespace

ByteRange keep_up_to(KeptRangeCursor& cursor, std::string_view content, std::size_t to) {
  if (to <= cursor.from) return ByteRange{cursor.from, cursor.from};
  ByteRange range{cursor.from, static_cast<FileOffset>(to)};
  // Where a kept lone CR would meet the LF that begins these kept bytes, the
  // two would read as one line end and a line would go: the LF that ended
  // what was removed stays between them.
  if (cursor.removed_before && cursor.last_kept_cr && content[range.begin] == '\n' && content[range.begin - 1] == '\n')
    --range.begin;
  cursor.from = range.end;
  cursor.removed_before = false;
  cursor.last_kept_cr = content[range.end - 1] == '\r';
  return range;
}

ByteRange pass_expired_record(KeptRangeCursor& cursor, std::string_view content, const RecordSpan& span) {
  const ByteRange removed = removed_range(content, span);
  const ByteRange kept = keep_up_to(cursor, content, removed.begin);
  // The removals never overlap: a record read from the cut rest of an
  // expired record's line keeps that record in the file.
  if (removed.end > cursor.from) {
    cursor.from = removed.end;
    cursor.removed_before = true;
  }
  return kept;
}

std::vector<ByteRange> kept_ranges(std::string_view content, const std::vector<RecordSpan>& expired_records,
                                   const std::function<void(std::size_t)>& passed) {
  constexpr std::size_t TELL_EVERY = 4096;  // records
  std::vector<ByteRange> kept;
  kept.reserve(expired_records.size() + 1);
  KeptRangeCursor cursor;
  for (std::size_t i = 0; i < expired_records.size(); ++i) {
    add_kept_range(kept, pass_expired_record(cursor, content, expired_records[i]));
    if (passed && (i + 1) % TELL_EVERY == 0) passed(cursor.from);
  }
  add_kept_range(kept, keep_up_to(cursor, content, content.size()));
  return kept;
}

std::string joined_ranges(std::string_view content, const std::vector<ByteRange>& ranges) {
  std::size_t size = 0;
  for (const ByteRange& range : ranges) size += range.end - range.begin;
  std::string joined;
  joined.reserve(size);
  for (const ByteRange& range : ranges) joined.append(content.substr(range.begin, range.end - range.begin));
  return joined;
}

std::string pruned_content(std::string_view content, const std::vector<RecordSpan>& expired_records) {
  return joined_ranges(content, kept_ranges(content, expired_records));
}

}  // namespace lunarcal
