// The names under which a rewrite of the reminder file keeps its pieces for
// a moment, and the settling of what a killed run left under them.
//
// A rewrite makes, each name with a token of its own run:
//   - ".BACKUP.lunarcal-old-TOKEN": a second name of the old reminder file,
//     made before anything is replaced;
//   - ".NAME.lunarcal-new-TOKEN": the new content, until it is exchanged with
//     the reminder file; then the same name holds the old file;
//   - ".BACKUP.lunarcal-new-TOKEN": a backup copied in full, where the old
//     file cannot have a second name.
// Only a pair of the first two that name one file is the old content waiting
// to become the backup; that is the one leftover that is completed.
#pragma once

#include <string>
#include <string_view>

namespace lunarcal {

// 16 hex digits, different for every run.
std::string rewrite_token();

std::string new_content_name(const std::string& target, std::string_view token);
std::string old_content_name(const std::string& backup_path, std::string_view token);
// ".NAME.lunarcal-saved-TOKEN": a file that a save displaced during a
// rewrite, kept for the user; never settled, always named.
std::string saved_file_name(const std::string& target, std::string_view token);

// Settles what killed rewrites left beside the reminder file `target` (the
// file its name leads to) and its backup: the old content waiting beside a
// new file becomes the backup, and the pieces that are provably spare go.
// Anything else that looks like a leftover is left alone. Call it only while
// holding the rewrite lock. Returns one warning line for each name left alone.
std::string settle_leftovers(const std::string& target, const std::string& backup_path);

}  // namespace lunarcal
