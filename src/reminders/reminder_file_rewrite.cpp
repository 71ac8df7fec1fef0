#include "reminders/reminder_file_rewrite.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "io/path_names.h"
#include "reminders/file_attributes.h"
#include "io/file_contents.h"
#include "reminders/range_copy.h"
#include "reminders/replacement_file.h"
#include "reminders/rewrite_leftovers.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

std::string warning_line(const std::string& text) { return "lunarcal: " + visible_text(text) + "\n"; }

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A descriptor closed when this goes.
class OpenFile {
 public:
  OpenFile(const std::string& path, int flags) : fd_(open(path.c_str(), flags | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The lock that makes runs take turns at rewriting the reminder file: on
// its folder, which stays while the file is exchanged for a new one. Where
// the folder cannot be locked, on the file itself.
class RewriteLock {
 public:
  explicit RewriteLock(std::string target) : target_(std::move(target)) {}
  ~RewriteLock() {
    if (fd_ >= 0) close(fd_);
  }
  RewriteLock(const RewriteLock&) = delete;
  RewriteLock& operator=(const RewriteLock&) = delete;

  // Takes the lock, waiting up to `wait_ms` for a run that holds it.
  bool take(int wait_ms) {
    for (const bool on_folder : {true, false}) {
      fd_ = on_folder ? open(directory_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                      : open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) continue;
      for (int waited = 0;; waited += 20) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) break;  // this one cannot be locked
        if (waited >= wait_ms) return false;
        poll(nullptr, 0, 20);
      }
      close(fd_);
      fd_ = -1;
    }
    return false;
  }

 private:
  std::string target_;
  int fd_ = -1;
};

// Whether the open file holds the content that was read: by its fingerprint
// where the reading took one, since `content` may be the file's own pages.
std::optional<bool> holds_what_was_read(int fd, std::string_view content, const std::optional<FileStamp>& stamp) {
  if (!stamp || !stamp->fingerprint) return file_holds(fd, content);
  const std::optional<std::uint64_t> fingerprint = file_fingerprint(fd);
  if (!fingerprint) return std::nullopt;
  return *fingerprint == *stamp->fingerprint;
}

// Whether the times of a file modified at `modified` tell an edit made after `seen_at`.
bool times_tell(const timespec& modified, const timespec& seen_at, const std::optional<FileStamp>& stamp) {
  return (!stamp || stamp->times_tell_edits) && modified.tv_sec + MTIME_TRUSTED_AFTER_SECONDS < seen_at.tv_sec;
}

// Whether the reminder file, open as `fd` with the state `now`, still holds
// what was read: by its identity, size and times, and where the times
// cannot tell, by its content.
std::optional<bool> unchanged_since_read(int fd, const struct stat& now, std::string_view content,
                                         const std::optional<FileStamp>& stamp) {
  if (stamp) {
    const bool same = FileIdentity{now.st_dev, now.st_ino} == stamp->file && now.st_size == stamp->size &&
                      same_time(now.st_mtim, stamp->modified) && same_time(now.st_ctim, stamp->changed);
    if (!same) return false;
    if (times_tell(now.st_mtim, stamp->read_at, stamp)) return true;
  }
  return holds_what_was_read(fd, content, stamp);
}

// The same once the file was compared at `compared_at` in the state `seen`;
// its change time is left out, as linking and renaming move it.
std::optional<bool> unchanged_since(int fd, const struct stat& seen, const timespec& compared_at,
                                    std::string_view content, const std::optional<FileStamp>& stamp) {
  struct stat now {};
  if (fstat(fd, &now) != 0) return std::nullopt;
  if (!same_file(now, seen) || now.st_size != seen.st_size || !same_time(now.st_mtim, seen.st_mtim)) return false;
  if (times_tell(now.st_mtim, compared_at, stamp)) return true;
  return holds_what_was_read(fd, content, stamp);
}

// Writes the `kept` ranges of the file open as `source` to `file`, finished
// under its temporary name; empty, or the warning.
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

// The old file's second name, which becomes the backup; removed unless kept.
class OldContentLink {
 public:
  explicit OldContentLink(std::string name) : name_(std::move(name)) {}
  ~OldContentLink() {
    if (made_) unlink(name_.c_str());
  }
  OldContentLink(const OldContentLink&) = delete;
  OldContentLink& operator=(const OldContentLink&) = delete;

  // Links the open file itself, so that the name cannot stand for another
  // file; false where the file system has no such links.
  bool make(int fd) {
    const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
    made_ = true;
    return true;
  }
  bool made() const { return made_; }
  const std::string& name() const { return name_; }
  // The name is settled elsewhere: it became the backup, or must stay.
  void keep() { made_ = false; }

 private:
  std::string name_;
  bool made_ = false;
};

bool exchange(const std::string& a, const std::string& b) {
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool exchange_unsupported() { return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP; }

// The new content: the kept ranges copied from the file itself, or a file
// written while it was read.
struct NewContent {
  const std::vector<ByteRange>* kept = nullptr;
  PrunedCopy* written = nullptr;
};

PruneOutcome prune_with(const std::string& path, const std::string& backup_path, std::string_view original,
                        NewContent content, const std::optional<FileStamp>& stamp);

}  // namespace

std::optional<std::string> resolved_path(const std::string& path) {
  struct stat link_info {};
  if (lstat(path.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

std::string changed_during_run_warning(const std::string& path) {
  return warning_line(path + " changed during the run; not pruned");
}

PruneOutcome prune_reminder_file(const std::string& path, const std::string& backup_path,
                                 std::string_view original, const std::vector<ByteRange>& kept,
                                 const std::optional<FileStamp>& stamp) {
  return prune_with(path, backup_path, original, NewContent{&kept, nullptr}, stamp);
}

PruneOutcome prune_reminder_file(const std::string& path, const std::string& backup_path,
                                 std::string_view original, PrunedCopy& written,
                                 const std::optional<FileStamp>& stamp) {
  return prune_with(path, backup_path, original, NewContent{nullptr, &written}, stamp);
}

namespace {

PruneOutcome prune_with(const std::string& path, const std::string& backup_path, std::string_view original,
                        NewContent content, const std::optional<FileStamp>& stamp) {
  PruneOutcome outcome;
  const auto failed = [&outcome](const std::string& warning) {
    outcome.warnings += warning;
    return outcome;
  };
  const std::optional<std::string> resolved = resolved_path(path);
  if (!resolved) return failed(warning_line(reason("cannot follow " + path)));
  const std::string& target = *resolved;

  RewriteLock lock(target);
  if (!lock.take(LOCK_WAIT_MS)) return failed(warning_line(path + " is being rewritten by another run; not pruned"));
  const OpenFile old_file(target, O_RDONLY | O_NONBLOCK);
  if (old_file.fd() < 0) return failed(warning_line(reason("cannot read " + path)));
  const int old_fd = old_file.fd();
  struct stat info {};
  struct stat named {};
  if (fstat(old_fd, &info) != 0 || stat(target.c_str(), &named) != 0)
    return failed(warning_line(reason("cannot read " + path)));
  timespec compared_at{};
  clock_gettime(CLOCK_REALTIME, &compared_at);
  const std::optional<bool> unchanged = unchanged_since_read(old_fd, info, original, stamp);
  if (!unchanged) return failed(warning_line(reason("cannot read " + path)));
  if (!*unchanged || !same_file(info, named)) return failed(changed_during_run_warning(path));
  struct stat backup_info {};
  if (stat(backup_path.c_str(), &backup_info) == 0 && same_file(info, backup_info))
    return failed(warning_line(path + " and " + backup_path + " are the same file; not pruned"));
  const auto check_unchanged = [&]() -> std::optional<std::string> {
    const std::optional<bool> still = unchanged_since(old_fd, info, compared_at, original, stamp);
    if (!still) return warning_line(reason("cannot read " + path));
    if (!*still) return changed_during_run_warning(path);
    return std::nullopt;
  };

  // A file written while the file was read is finished now, under the lock.
  std::optional<ReplacementFile> copied;
  const bool written = content.written != nullptr;
  if (written && content.written->target() != target) return failed(changed_during_run_warning(path));
  const std::string token = written ? content.written->token() : rewrite_token();
  if (written) {
    if (!content.written->file().finish()) return failed(warning_line(content.written->file().error()));
  } else {
    copied.emplace(target, new_content_name(target, token));
    if (const auto warning = write_replacement(*copied, info, old_fd, *content.kept, path)) return failed(*warning);
  }
  ReplacementFile& new_file = written ? content.written->file() : *copied;
  // Spares the exchange when the file was edited while the new one was written.
  if (const auto warning = check_unchanged()) return failed(*warning);

  // The backup: the old file itself under a second name, on disk before
  // anything is replaced; where it cannot have one, a copy in full.
  if (fsync(old_fd) != 0) return failed(warning_line(reason("cannot read " + path)));
  OldContentLink old_link(old_content_name(backup_path, token));
  struct stat backup_now {};
  const bool backup_name_free = lstat(backup_path.c_str(), &backup_now) != 0 || !S_ISDIR(backup_now.st_mode);
  if (backup_name_free && old_link.make(old_fd)) {
    if (!sync_directory(directory_of(old_link.name()))) return failed(warning_line(reason("cannot write " + backup_path)));
  } else {
    ReplacementFile copy(backup_path, new_content_name(backup_path, token));
    const std::vector<ByteRange> whole{ByteRange{0, static_cast<FileOffset>(original.size())}};
    if (const auto warning = write_replacement(copy, info, old_fd, whole, path)) return failed(*warning);
    if (!copy.commit()) return failed(warning_line(copy.error()));
  }

  // The swap: the new file takes the name, and the file that comes out must
  // be the one read, unchanged once synced.
  const std::string& swapped_out = new_file.temp_name();
  if (!exchange(swapped_out, target)) {
    if (!exchange_unsupported()) return failed(warning_line(reason("cannot replace " + path)));
    // A file system without the exchange: the last check was just made.
    if (const auto warning = check_unchanged()) return failed(*warning);
    if (!new_file.commit()) return failed(warning_line(new_file.error()));
  } else {
    new_file.release();
    // Another file came out: put it back at once, before any slow step.
    struct stat came_out {};
    std::optional<std::string> warning;
    if (lstat(swapped_out.c_str(), &came_out) != 0 || !same_file(came_out, info)) warning = changed_during_run_warning(path);
    else if (fsync(old_fd) != 0) warning = warning_line(reason("cannot read " + path));
    else warning = check_unchanged();
    if (warning) {
      // Unless a save has replaced the new file meanwhile: that save stays.
      struct stat in_place {};
      const bool still_ours = lstat(target.c_str(), &in_place) == 0 && same_file(in_place, new_file.info());
      if (still_ours && !exchange(swapped_out, target)) {
        // Nothing lost: the new content stands in place, the old one beside it.
        old_link.keep();
        return failed(*warning + warning_line(reason("cannot put back " + path + "; its old content is in " +
                                                     (old_link.made() ? old_link.name() : backup_path))));
      }
      struct stat left {};
      if (lstat(swapped_out.c_str(), &left) == 0 && same_file(left, new_file.info())) {
        unlink(swapped_out.c_str());
      } else {
        // Under a name that no later run takes for a leftover of its own.
        const std::string kept = saved_file_name(target, token);
        const bool renamed = rename(swapped_out.c_str(), kept.c_str()) == 0;
        *warning += warning_line("the file that stood as " + path + " before a save meanwhile is kept as " +
                                 (renamed ? kept : swapped_out));
      }
      return failed(*warning);
    }
  }
  outcome.pruned = true;
  // The old file becomes the backup.
  // Where it cannot, both its names stay, for the next run to settle.
  bool backup_named = true;
  if (old_link.made()) {
    backup_named = rename(old_link.name().c_str(), backup_path.c_str()) == 0;
    if (!backup_named) {
      outcome.warnings += warning_line(reason("cannot write " + backup_path) + "; the old content is in " + old_link.name());
      outcome.needs_attention = true;
    }
    old_link.keep();
  }
  if (backup_named) unlink(swapped_out.c_str());
  // The backup's folder is most often the file's own, which one sync serves.
  const std::string folder = directory_of(target), backup_folder = directory_of(backup_path);
  if (!sync_directory(folder) || (backup_folder != folder && !sync_directory(backup_folder))) {
    outcome.warnings += warning_line(reason("cannot write " + directory_of(target)));
    outcome.needs_attention = true;
  }
  set_file_attribute(backup_path, FileAttribute::normal);
  set_file_attribute(path, FileAttribute::hidden);
  // A write into the old file after the last check is in the backup: say so.
  struct stat last {};
  if (fstat(old_fd, &last) == 0 && (last.st_size != info.st_size || !same_time(last.st_mtim, info.st_mtim))) {
    outcome.warnings += warning_line(path + " was written to while it was replaced; what was written is in " + backup_path);
    outcome.needs_attention = true;
  }
  if (info.st_nlink > 1)
    outcome.warnings += warning_line(path + " has other hard links; they keep the old content");
  return outcome;
}

}  // namespace

std::string settle_rewrite_leftovers(const std::string& path, const std::string& backup_path) {
  const std::optional<std::string> target = resolved_path(path);
  if (!target) return {};
  RewriteLock lock(*target);
  if (!lock.take(0)) return {};
  return settle_leftovers(*target, backup_path);
}

void hide_reminder_file(const std::string& path) { set_file_attribute(path, FileAttribute::hidden); }

}  // namespace lunarcal
