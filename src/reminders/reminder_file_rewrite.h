// The end of the run for the reminder file: rewriting it without the expired
// one-time records, with a backup of the previous content, and hiding it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_reader.h"
#include "reminders/pruned_content.h"
#include "reminders/pruned_copy.h"

namespace lunarcal {

inline constexpr const char* REMINDER_FILE_NAME = "calendar";
inline constexpr const char* BACKUP_FILE_NAME = "calendar.bak";
// How long a run waits for another run to finish its rewrite of the same
// reminder file before it gives up, in milliseconds.
inline constexpr int LOCK_WAIT_MS = 5000;

struct PruneOutcome {
  // The reminder file holds the kept ranges and the backup the old content.
  bool pruned = false;
  // Warning lines for standard error, each "lunarcal: ...\n". A pruned file
  // may have some too: a write that came too late to stop the rewrite, or a
  // backup that kept its temporary name.
  std::string warnings;
  // The run ends with status 1 all the same: the warnings ask the user to look.
  bool needs_attention = false;
};

// Rewrites the reminder file `path` to hold the `kept` ranges of `original`,
// the content that the reading saw (its stamp, where it was read from disk,
// tells whether the file changed since), keeps that content in `backup_path`
// with the normal attribute and hides the new file.
//   - An exclusive lock on the file's folder makes runs take turns.
//   - Nothing is written when the file changed since it was read, or when
//     `path` and `backup_path` name one file.
//   - The bytes are copied from the file itself once it is known to hold
//     `original`, which may be the file's own pages and is only compared.
//   - The new file is written and synced beside the old one, and exchanged
//     with it in one step. The file that comes out must be the one read, and
//     unchanged once synced; else the two are exchanged back. The old file
//     then becomes the backup under its second name (or a copy in full,
//     where it cannot have one). A symbolic link stays a link (its target
//     is rewritten). Other hard links of the file keep the old content.
//   - Mode, owner and the extended attributes that can be read are kept.
// A run killed at any moment leaves the old or the new file in place, and
// the old content whole, beside it or as the backup (see rewrite_leftovers.h).
PruneOutcome prune_reminder_file(const std::string& path, const std::string& backup_path,
                                 std::string_view original, const std::vector<ByteRange>& kept,
                                 const std::optional<FileStamp>& stamp = std::nullopt);

// The same with the new content written already, while the file was read
// (`written` is ready()).
// The rewrite is otherwise the same: the lock, the checks that the file
// holds what was read, the backup and the exchange.
PruneOutcome prune_reminder_file(const std::string& path, const std::string& backup_path,
                                 std::string_view original, PrunedCopy& written,
                                 const std::optional<FileStamp>& stamp = std::nullopt);

// The file that `path` names, its symbolic links followed; none when a link
// leads nowhere.
std::optional<std::string> resolved_path(const std::string& path);

// The warning of a run that found the reminder file `path` changed while it
// ran, so that it was not pruned.
std::string changed_during_run_warning(const std::string& path);

// Settles what a killed rewrite left beside the reminder file `path` and
// its backup, unless another run is rewriting it; the warnings for what
// was left alone.
std::string settle_rewrite_leftovers(const std::string& path, const std::string& backup_path);

// Gives the reminder file the hidden attribute; a failure is ignored.
void hide_reminder_file(const std::string& path);

}  // namespace lunarcal
