// The end of the run for the reminder file: rewriting it without the expired
// one-time records, with a backup of the previous content, and hiding it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reminders/pruned_content.h"

namespace lunarcal {

inline constexpr const char* REMINDER_FILE_NAME = "calendar";
inline constexpr const char* BACKUP_FILE_NAME = "calendar.bak";

// Rewrites the reminder file `path` to hold the `kept` ranges of `original`,
// the content that the reading saw, keeps that content in `backup_path` with
// the normal attribute and hides the new file. A symbolic link stays a link;
// the file it points to is rewritten. Empty on success, else the one-line
// warning; the reminder file then keeps its old content.
std::optional<std::string> prune_reminder_file(const std::string& path, const std::string& backup_path,
                                               std::string_view original, const std::vector<ByteRange>& kept);

// Gives the reminder file the hidden attribute; a failure is ignored.
void hide_reminder_file(const std::string& path);

}  // namespace lunarcal
