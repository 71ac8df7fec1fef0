#include "reminders/pruned_content.h"

#include <algorithm>

namespace lunarcal {
namespace {

// The bytes that removing the record at `span` takes out of `content`.
ByteRange removed_range(std::string_view content, const RecordSpan& span) {
  std::size_t end = span.end;
  // A message cut at the piece length leaves the rest of its line; it goes too.
  if (end < content.size() && (end == 0 || content[end - 1] != '\n')) {
    const std::size_t newline = content.find('\n', end);
    end = newline == std::string_view::npos ? content.size() : newline + 1;
  }
  const std::size_t newline_before = span.begin == 0 ? std::string_view::npos : content.rfind('\n', span.begin - 1);
  const std::size_t line_start = newline_before == std::string_view::npos ? 0 : newline_before + 1;
  std::size_t begin = span.begin;
  while (begin > line_start && (content[begin - 1] == ' ' || content[begin - 1] == '\t')) --begin;
  if (begin > line_start && end > begin && content[end - 1] == '\n') {
    // Text before the record stays on its line, and so does the line end.
    --end;
    if (end > begin && content[end - 1] == '\r') --end;
  }
  return ByteRange{begin, end};
}

}  // namespace

std::vector<ByteRange> kept_ranges(std::string_view content, const std::vector<RecordSpan>& expired_records) {
  std::vector<ByteRange> removed;
  removed.reserve(expired_records.size());
  for (const RecordSpan& span : expired_records) removed.push_back(removed_range(content, span));
  std::sort(removed.begin(), removed.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  // A record whose long message was cut may share its line with records read
  // from the cut, so removed ranges may overlap.
  std::vector<ByteRange> kept;
  std::size_t from = 0;
  for (const ByteRange& range : removed) {
    if (range.begin > from) kept.push_back(ByteRange{from, range.begin});
    from = std::max(from, range.end);
  }
  if (from < content.size()) kept.push_back(ByteRange{from, content.size()});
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
