#include "reminders/reminder_file_rewrite.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "reminders/file_attributes.h"
#include "reminders/file_contents.h"
#include "reminders/replacement_file.h"

namespace lunarcal {
namespace {

std::string warning_line(const std::string& text) { return "lunarcal: " + text + "\n"; }

}  // namespace

std::optional<std::string> prune_reminder_file(const std::string& path, const std::string& backup_path,
                                               std::string_view original, const std::vector<ByteRange>& kept) {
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
      !new_file.write_all(joined_ranges(original, kept)) || !new_file.finish() ||
      !new_file.commit())
    return warning_line(new_file.error());
  set_file_attribute(path, FileAttribute::hidden);
  return std::nullopt;
}

void hide_reminder_file(const std::string& path) { set_file_attribute(path, FileAttribute::hidden); }

}  // namespace lunarcal
