#include "reminders/reminder_file_rewrite.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "io/descriptor_io.h"
#include "reminders/file_contents.h"
#include "reminders/file_attributes.h"
#include "reminders/range_copy.h"
#include "reminders/replacement_file.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

std::string warning_line(const std::string& text) { return "lunarcal: " + visible_text(text) + "\n"; }

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The file `path` names, through a symbolic link.
std::optional<std::string> resolved_path(const std::string& path) {
  struct stat link_info {};
  if (lstat(path.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The reminder file, open and locked against other runs for as long as this lives.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~LockedFile() {
    if (fd_ >= 0) close(fd_);
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Takes the lock, waiting up to `wait_ms` for a run that holds it.
  bool lock(int wait_ms) {
    for (int waited = 0;; waited += 20) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno != EWOULDBLOCK && errno != EINTR) return false;
      if (waited >= wait_ms) return false;
      poll(nullptr, 0, 20);
    }
  }

 private:
  int fd_;
};

// Whether the open file holds the content that was read: by its fingerprint
// where the reading took one, since `content` may be the file's own pages.
std::optional<bool> holds_what_was_read(int fd, std::string_view content, const std::optional<FileStamp>& stamp) {
  if (!stamp || !stamp->fingerprint) return file_holds(fd, content);
  const std::optional<std::uint64_t> fingerprint = file_fingerprint(fd);
  if (!fingerprint) return std::nullopt;
  return *fingerprint == *stamp->fingerprint;
}

bool same_state(const struct stat& now, const FileStamp& seen) {
  return FileIdentity{now.st_dev, now.st_ino} == seen.file && now.st_size == seen.size &&
         same_time(now.st_mtim, seen.modified) && same_time(now.st_ctim, seen.changed);
}

// Whether the reminder file, open as `fd`, still holds what was read. Its
// times and size tell where they are old enough; else its content is compared.
std::optional<bool> unchanged_since_read(int fd, const struct stat& now, std::string_view content,
                                         const std::optional<FileStamp>& stamp) {
  if (stamp) {
    if (!same_state(now, *stamp)) return false;
    if (now.st_mtim.tv_sec + MTIME_TRUSTED_AFTER_SECONDS < stamp->read_at.tv_sec) return true;
  }
  return holds_what_was_read(fd, content, stamp);
}

// Whether the file at `target`, open as `locked`, is still as `seen` (its
// state when its content was last compared at `compared_at`): the same file,
// size and times, and where the times are too close to that comparison to
// tell an edit, the same content.
std::optional<bool> unchanged_since(const std::string& target, const LockedFile& locked, const struct stat& seen,
                                    const timespec& compared_at, std::string_view content,
                                    const std::optional<FileStamp>& stamp) {
  struct stat now {};
  struct stat named {};
  if (fstat(locked.fd(), &now) != 0 || stat(target.c_str(), &named) != 0) return std::nullopt;
  if (!same_file(now, named) || !same_file(now, seen) || now.st_size != seen.st_size ||
      !same_time(now.st_mtim, seen.st_mtim) || !same_time(now.st_ctim, seen.st_ctim))
    return false;
  if (now.st_mtim.tv_sec + MTIME_TRUSTED_AFTER_SECONDS < compared_at.tv_sec) return true;
  return holds_what_was_read(locked.fd(), content, stamp);
}

// Writes the `kept` ranges of the file open as `source` over the file
// itself, for a file with other hard links that must go on seeing it. Each
// byte is written no later in the file than it was read from.
bool rewrite_in_place(const std::string& target, int source, const std::vector<ByteRange>& kept,
                      std::string& error) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = reason("cannot write " + target);
    return false;
  }
  off_t size = 0;
  bool done = copy_ranges(source, kept, [&](std::string_view piece) {
    size += static_cast<off_t>(piece.size());
    return write_all(fd, piece);
  });
  done = done && ftruncate(fd, size) == 0 && fsync(fd) == 0;
  if (!done) error = reason("cannot write " + target);
  if (close(fd) != 0 && done) {
    error = reason("cannot write " + target);
    done = false;
  }
  return done;
}

// The name under which the old reminder file stands as well, for a moment,
// before it becomes the backup: ".NAME.bak.lunarcal-old".
std::string backup_link_name(const std::string& backup_path) {
  const std::string temporary = replacement_name(backup_path);
  return temporary.substr(0, temporary.size() - std::string_view("new").size()) + "old";
}

// A second name of the old reminder file that becomes the backup; removed
// unless committed.
class BackupLink {
 public:
  BackupLink(const std::string& target, std::string backup_path)
      : target_(target), backup_path_(std::move(backup_path)), name_(backup_link_name(backup_path_)) {}
  ~BackupLink() {
    if (made_) unlink(name_.c_str());
  }
  BackupLink(const BackupLink&) = delete;
  BackupLink& operator=(const BackupLink&) = delete;

  // Links the file open as `fd` (synced to disk first) under the link name;
  // false where links cannot be made there.
  bool make(int fd) {
    if (fsync(fd) != 0) return false;
    unlink(name_.c_str());
    if (link(target_.c_str(), name_.c_str()) != 0) return false;
    made_ = true;
    struct stat linked {};
    struct stat open_file {};
    if (stat(name_.c_str(), &linked) != 0 || fstat(fd, &open_file) != 0 || !same_file(linked, open_file)) return false;
    return true;
  }

  // Once the new file stands in place, the link holds the only old content:
  // where it cannot become the backup, it stays, for the next run to settle.
  bool commit() {
    made_ = false;
    if (rename(name_.c_str(), backup_path_.c_str()) != 0) {
      error_ = reason("cannot write " + backup_path_);
      return false;
    }
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  std::string target_;
  std::string backup_path_;
  std::string name_;
  bool made_ = false;
  std::string error_;
};

// Settles what a killed run left: half-written new files go; a link of the
// old file becomes the backup where the new file already took its place,
// and goes where it did not.
void settle_leftovers(const std::string& target, const std::string& backup_path) {
  remove_stale_replacement(backup_path);
  remove_stale_replacement(target);
  const std::string link_name = backup_link_name(backup_path);
  struct stat link_info {};
  struct stat target_info {};
  if (lstat(link_name.c_str(), &link_info) != 0) return;
  if (S_ISREG(link_info.st_mode) && stat(target.c_str(), &target_info) == 0 && !same_file(link_info, target_info))
    rename(link_name.c_str(), backup_path.c_str());
  else
    unlink(link_name.c_str());
}

// Writes the `kept` ranges of the file open as `source` as one
// ReplacementFile, finished but not yet in place; empty, or the warning.
std::optional<std::string> write_replacement(ReplacementFile& file, const struct stat& like, int source,
                                             const std::vector<ByteRange>& kept, const std::string& path) {
  if (!file.create(like, source)) return warning_line(file.error());
  bool write_failed = false;
  const bool copied = copy_ranges(source, kept, [&](std::string_view piece) {
    write_failed = !file.write_all(piece);
    return !write_failed;
  });
  if (!copied) return warning_line(write_failed ? file.error() : reason("cannot read " + path));
  if (!file.finish()) return warning_line(file.error());
  return std::nullopt;
}

}  // namespace

std::string changed_during_run_warning(const std::string& path) {
  return warning_line(path + " changed during the run; not pruned");
}

std::optional<std::string> prune_reminder_file(const std::string& path, const std::string& backup_path,
                                               std::string_view original, const std::vector<ByteRange>& kept,
                                               const std::optional<FileStamp>& stamp) {
  const std::optional<std::string> resolved = resolved_path(path);
  if (!resolved) return warning_line(reason("cannot follow " + path));
  const std::string& target = *resolved;

  LockedFile locked(target);
  if (!locked.is_open()) return warning_line(reason("cannot read " + path));
  if (!locked.lock(LOCK_WAIT_MS)) return warning_line(path + " is being rewritten by another run; not pruned");
  struct stat info {};
  struct stat named {};
  if (fstat(locked.fd(), &info) != 0 || stat(target.c_str(), &named) != 0)
    return warning_line(reason("cannot read " + path));
  timespec compared_at{};
  clock_gettime(CLOCK_REALTIME, &compared_at);
  const std::optional<bool> unchanged = unchanged_since_read(locked.fd(), info, original, stamp);
  if (!unchanged) return warning_line(reason("cannot read " + path));
  if (!*unchanged || !same_file(info, named)) return changed_during_run_warning(path);
  struct stat backup_info {};
  if (stat(backup_path.c_str(), &backup_info) == 0 && same_file(info, backup_info))
    return warning_line(path + " and " + backup_path + " are the same file; not pruned");

  // What a killed run left is ours to settle while we hold the lock.
  settle_leftovers(target, backup_path);
  const std::vector<ByteRange> whole{ByteRange{0, static_cast<FileOffset>(original.size())}};

  const bool in_place = info.st_nlink > 1;
  ReplacementFile new_file(target);
  if (!in_place) {
    if (const auto warning = write_replacement(new_file, info, locked.fd(), kept, path)) return warning;
  }
  // The backup is the old file itself under a second name, where the file
  // system allows it: nothing to write. Else, and for a file written in
  // place, a copy in full. Each check that the file is unchanged comes after
  // what was written, and the link (which changes the file's times) after
  // the check.
  ReplacementFile backup(backup_path);
  const auto check_unchanged = [&]() -> std::optional<std::string> {
    const std::optional<bool> still = unchanged_since(target, locked, info, compared_at, original, stamp);
    if (!still) return warning_line(reason("cannot read " + path));
    if (!*still) return changed_during_run_warning(path);
    return std::nullopt;
  };
  const auto copy_backup_and_check = [&]() -> std::optional<std::string> {
    if (const auto warning = write_replacement(backup, info, locked.fd(), whole, path)) return warning;
    return check_unchanged();
  };
  BackupLink link(target, backup_path);
  bool linked = false;
  if (in_place) {
    if (const auto warning = copy_backup_and_check()) return warning;
  } else {
    if (const auto warning = check_unchanged()) return warning;
    // A backup name that only a file can take over, or a copy that fails
    // before anything is renamed.
    struct stat backup_now {};
    const bool backup_name_free = lstat(backup_path.c_str(), &backup_now) != 0 || !S_ISDIR(backup_now.st_mode);
    linked = backup_name_free && link.make(locked.fd());
    if (!linked) {
      if (const auto warning = copy_backup_and_check()) return warning;
    }
  }
  if (linked) {
    // The new file first, while the link keeps the old one; a run killed in
    // between leaves the link, which the next run makes the backup.
    if (!new_file.commit()) return warning_line(new_file.error());
    if (!link.commit()) return warning_line(link.error());
  } else {
    if (!backup.commit()) return warning_line(backup.error());
    if (in_place) {
      std::string error;
      if (!rewrite_in_place(target, locked.fd(), kept, error)) return warning_line(error);
    } else if (!new_file.commit()) {
      return warning_line(new_file.error());
    }
  }
  set_file_attribute(backup_path, FileAttribute::normal);
  set_file_attribute(path, FileAttribute::hidden);
  return std::nullopt;
}

void hide_reminder_file(const std::string& path, const std::string& backup_path) {
  set_file_attribute(path, FileAttribute::hidden);
  const std::optional<std::string> target = resolved_path(path);
  if (!target) return;
  LockedFile locked(*target);
  if (locked.is_open() && locked.lock(0)) {
    settle_leftovers(*target, backup_path);
  }
}

}  // namespace lunarcal
