/*
 * Builds the hidden names that a rewrite of one file and its backup uses, and clears away what a
 * run that ended early left under them. A name joins the base name, a fixed mark, a kind and a
 * token, so files of one run can be matched again by their token. settle_leftovers first scans the
 * folders and groups what it finds by token, then compares inodes to tell how far each run got. It
 * cannot tell whether a token's run is still going, so no other rewrite of the same files may be
 * under way.
 */
#include "reminders/rewrite_leftovers.h"

#include <dirent.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string_view>

#include "io/path_names.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

// Leftovers are found by this text alone; with another mark, those of earlier runs would go
// unseen.
constexpr std::string_view MARK = ".lunarcal-";
constexpr std::size_t TOKEN_DIGITS = 16;

// The leftovers of one run, by their kind.
struct RunLeftovers {
  bool new_content = false;  // ".NAME.lunarcal-new-TOKEN"
  bool old_content = false;  // ".BACKUP.lunarcal-old-TOKEN"
  bool backup_copy = false;  // ".BACKUP.lunarcal-new-TOKEN"
};

// Takes just the form rewrite_token writes, lowercase and zero-padded, so that a user's file with
// a similar name is not removed.
bool is_token(std::string_view text) {
  if (text.size() != TOKEN_DIGITS) return false;
  for (const char ch : text)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

// Hands every name in `directory` to `take`.
template <typename Take>
void for_each_name(const std::string& directory, Take take) {
  // A folder that cannot be opened counts as empty. The view given to `take` holds only until the
  // next readdir, so `take` must copy what it keeps.
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) take(std::string_view(entry->d_name));
  closedir(dir);
}

// True for two hard links to one file. A symbolic link is compared as itself, and a missing name
// equals nothing.
bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool same_folder(const std::string& a, const std::string& b) { return a == b || same_file(a, b); }

std::string left_alone(const std::string& path) {
  return "lunarcal: " + visible_text(path) + " is no leftover of a rewrite; left alone\n";
}

}  // namespace

std::string rewrite_token() {
  unsigned long long value = 0;
  // GRND_NONBLOCK fails instead of waiting for the system's random pool; the clock mixed with the
  // process number then serves.
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value))
    value = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(getpid()) << 40);
  std::string token(TOKEN_DIGITS, '0');
  // Fills from the right, four bits a digit: 0x2f ends in "2f" after fourteen zeros.
  for (std::size_t i = 0; i < TOKEN_DIGITS; ++i, value >>= 4) token[TOKEN_DIGITS - 1 - i] = "0123456789abcdef"[value & 15];
  return token;
}

std::string new_content_name(const std::string& target, std::string_view token) {
  return directory_of(target) + "/." + base_name_of(target) + std::string(MARK) + "new-" + std::string(token);
}

std::string old_content_name(const std::string& backup_path, std::string_view token) {
  return directory_of(backup_path) + "/." + base_name_of(backup_path) + std::string(MARK) + "old-" +
         std::string(token);
}

// settle_leftovers never removes a file of this name: its kind reads as "save", neither "new-" nor
// "old-", so it is only reported.
std::string saved_file_name(const std::string& target, std::string_view token) {
  return directory_of(target) + "/." + base_name_of(target) + std::string(MARK) + "saved-" + std::string(token);
}

std::string settle_leftovers(const std::string& target, const std::string& backup_path) {
  std::string warnings;
  std::map<std::string, RunLeftovers> runs;
  const auto sort_out = [&](const std::string& path, const std::string& rest, bool of_backup) {
    const std::string_view kind = std::string_view(rest).substr(0, 4);
    const std::string token = rest.size() > 4 ? rest.substr(4) : std::string();
    // "new-" and 16 digits pass; "new-" alone leaves an empty token and fails. Old content is
    // named after the backup only, so "old-" after the target's name is foreign.
    if ((kind != "new-" && kind != "old-") || !is_token(token) || (kind == "old-" && !of_backup)) {
      warnings += left_alone(path);
      return;
    }
    RunLeftovers& run = runs[token];
    if (kind == "old-") run.old_content = true;
    else if (of_backup) run.backup_copy = true;
    else run.new_content = true;
  };
  const std::string target_directory = directory_of(target);
  const std::string backup_directory = directory_of(backup_path);
  const std::string target_prefix = "." + base_name_of(target) + std::string(MARK);
  const std::string backup_prefix = "." + base_name_of(backup_path) + std::string(MARK);
  const auto look_in = [&](const std::string& directory, bool for_target, bool for_backup) {
    for_each_name(directory, [&](std::string_view name) {
      for (const bool of_backup : {false, true}) {
        const std::string& prefix = of_backup ? backup_prefix : target_prefix;
        if ((of_backup ? for_backup : for_target) && name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
          sort_out(directory + "/" + std::string(name), std::string(name.substr(prefix.size())), of_backup);
      }
    });
  };
  // One look at a folder that holds both.
  if (same_folder(target_directory, backup_directory)) {
    look_in(target_directory, true, true);
  } else {
    look_in(target_directory, true, false);
    look_in(backup_directory, false, true);
  }

  // Acts only after the scans, since the right step depends on which of a token's names exist
  // together.
  for (const auto& [token, run] : runs) {
    const std::string new_name = new_content_name(target, token);
    const std::string old_name = old_content_name(backup_path, token);
    // A copy of the backup not yet renamed: the reminder file still held the old content.
    if (run.backup_copy) unlink(new_content_name(backup_path, token).c_str());
    if (run.old_content) {
      if (same_file(old_name, target)) {
        // Killed before the exchange: the old content is still the reminder file.
        unlink(old_name.c_str());
        if (run.new_content && !same_file(new_name, target)) unlink(new_name.c_str());
      } else if (run.new_content && same_file(new_name, old_name)) {
        // Killed after the exchange: the old file, under both names, becomes the backup.
        if (rename(old_name.c_str(), backup_path.c_str()) == 0) unlink(new_name.c_str());
      } else {
        // This may be the last name of its content, so it is kept and reported.
        warnings += left_alone(old_name);
      }
    } else if (run.new_content) {
      // Without the old file's second name, the reminder file still held the
      // old content, or the backup already does.
      if (same_file(new_name, target))
        warnings += left_alone(new_name);
      else
        unlink(new_name.c_str());
    }
  }
  return warnings;
}

}  // namespace lunarcal
