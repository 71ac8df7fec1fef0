// The end of the run for the reminder file: rewriting it without the expired
// one-time records, with a backup of the previous content, and hiding it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reminders/file_reader.h"
#include "reminders/pruned_content.h"

namespace lunarcal {

inline constexpr const char* REMINDER_FILE_NAME = "calendar";
inline constexpr const char* BACKUP_FILE_NAME = "calendar.bak";
// How long a run waits for another run to finish its rewrite of the same
// reminder file before it gives up, in milliseconds.
inline constexpr int LOCK_WAIT_MS = 5000;

// Rewrites the reminder file `path` to hold the `kept` ranges of `original`,
// the content that the reading saw (its stamp, where it was read from disk,
// tells whether the file changed since), keeps that content in `backup_path` with
// the normal attribute and hides the new file.
//   - The rewrite holds an exclusive lock (flock) on the reminder file, so
//     that two runs take turns.
//   - Nothing is written when the file changed since it was read, or when
//     `path` and `backup_path` name one file.
//   - The bytes are copied from the file itself once it is known to hold
//     `original`, which may be the file's own pages and is only compared.
//   - The backup and the new file are written and synced in full under
//     temporary names, the file is checked once more, and both are renamed
//     into place. A symbolic link stays a link (its target is rewritten); a
//     file with other hard links is written in place after the backup is on
//     disk, so that its other names see the new content.
//   - Mode, owner and the extended attributes that can be read are kept.
// Empty on success, else the one-line warning; the reminder file then keeps
// its content.
std::optional<std::string> prune_reminder_file(const std::string& path, const std::string& backup_path,
                                               std::string_view original, const std::vector<ByteRange>& kept,
                                               const std::optional<FileStamp>& stamp = std::nullopt);

// The warning of a run that found the reminder file `path` changed while it
// ran, so that it was not pruned.
std::string changed_during_run_warning(const std::string& path);

// Gives the reminder file the hidden attribute (a failure is ignored), and
// removes what a killed rewrite may have left beside it and its backup.
void hide_reminder_file(const std::string& path, const std::string& backup_path);

}  // namespace lunarcal
