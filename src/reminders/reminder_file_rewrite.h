// The end of the run for the reminder file: pruning the expired one-time
// records with a backup of the previous content, and hiding it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reminders/reminder_selection.h"

namespace lunarcal {

inline constexpr const char* REMINDER_FILE_NAME = "calendar";
inline constexpr const char* BACKUP_FILE_NAME = "calendar.bak";

// The bytes that pruning takes out of `content`: sorted, apart, in bytes.
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};
std::vector<ByteRange> removed_ranges(std::string_view content, const std::vector<RecordSpan>& expired_records);

// `content` less the expired records. A record goes with its whole lines,
// from its key word to the end of its message, also where a long message
// was read in pieces; text before the key word on its line stays, and so
// does that line's end.
std::string pruned_content(std::string_view content, const std::vector<RecordSpan>& expired_records);

// Rewrites the reminder file `path` without the expired records, keeps its
// previous content in `backup_path` with the normal attribute and hides the
// new file. `original` is the content that the reading saw. A symbolic link
// stays a link; the file it points to is rewritten. Empty on success, else the
// one-line warning; the reminder file then keeps its old content.
std::optional<std::string> prune_reminder_file(const std::string& path, const std::string& backup_path,
                                               std::string_view original,
                                               const std::vector<RecordSpan>& expired_records);

// Gives the reminder file the hidden attribute; a failure is ignored.
void hide_reminder_file(const std::string& path);

}  // namespace lunarcal
