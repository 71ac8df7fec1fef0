#include "reminders/reminder_file_rewrite.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "reminders/file_attributes.h"
#include "reminders/file_contents.h"
#include "reminders/replacement_file.h"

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

std::string warning_line(const std::string& text) { return "lunarcal: " + text + "\n"; }

}  // namespace

std::vector<ByteRange> removed_ranges(std::string_view content, const std::vector<RecordSpan>& expired_records) {
  std::vector<ByteRange> ranges;
  ranges.reserve(expired_records.size());
  for (const RecordSpan& span : expired_records) ranges.push_back(removed_range(content, span));
  std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  // A record whose long message was cut may share its line with records read from the cut.
  std::vector<ByteRange> merged;
  for (const ByteRange& range : ranges) {
    if (!merged.empty() && range.begin <= merged.back().end)
      merged.back().end = std::max(merged.back().end, range.end);
    else
      merged.push_back(range);
  }
  return merged;
}

std::string pruned_content(std::string_view content, const std::vector<RecordSpan>& expired_records) {
  std::string pruned;
  pruned.reserve(content.size());
  std::size_t kept_from = 0;
  for (const ByteRange& range : removed_ranges(content, expired_records)) {
    pruned.append(content.substr(kept_from, range.begin - kept_from));
    kept_from = range.end;
  }
  pruned.append(content.substr(kept_from));
  return pruned;
}

std::optional<std::string> prune_reminder_file(const std::string& path, const std::string& backup_path,
                                               std::string_view original,
                                               const std::vector<RecordSpan>& expired_records) {
  // Through a symbolic link, the file it points to is rewritten.
  std::string target = path;
  struct stat link_info {};
  if (lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
      return warning_line("cannot follow " + path + ": " + std::strerror(errno));
    target = resolved;
  }
  const std::optional<bool> unchanged = file_holds(target, original);
  if (!unchanged) return warning_line("cannot read " + path + ": " + std::strerror(errno));
  if (!*unchanged) return warning_line(path + " changed during the run; not pruned");
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) return warning_line("cannot read " + path + ": " + std::strerror(errno));

  // The backup first: once it is in place, the new reminder file follows. Each
  // stays unnamed until it is complete on disk, so a run killed on the way
  // leaves no stray file and the reminder file whole.
  ReplacementFile backup(backup_path);
  if (!backup.create(info.st_mode, info.st_uid, info.st_gid) || !backup.write_all(original) ||
      !backup.finish() || !backup.commit())
    return warning_line(backup.error());
  set_file_attribute(backup_path, FileAttribute::normal);
  ReplacementFile new_file(target);
  if (!new_file.create(info.st_mode, info.st_uid, info.st_gid) ||
      !new_file.write_all(pruned_content(original, expired_records)) || !new_file.finish() ||
      !new_file.commit())
    return warning_line(new_file.error());
  set_file_attribute(path, FileAttribute::hidden);
  return std::nullopt;
}

void hide_reminder_file(const std::string& path) { set_file_attribute(path, FileAttribute::hidden); }

}  // namespace lunarcal
