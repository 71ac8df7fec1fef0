#include "reminders/replacement_file.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "io/descriptor_io.h"
#include "io/path_names.h"

namespace lunarcal {

bool sync_directory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;  // a file system that cannot sync folders has nothing to flush
  close(fd);
  return synced;
}

void copy_extended_attributes(int from_fd, int to_fd) {
  const ssize_t list_size = flistxattr(from_fd, nullptr, 0);
  if (list_size <= 0) return;
  std::vector<char> names(static_cast<std::size_t>(list_size));
  const ssize_t got = flistxattr(from_fd, names.data(), names.size());
  if (got <= 0) return;
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const ssize_t size = fgetxattr(from_fd, name, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t read = fgetxattr(from_fd, name, value.data(), value.size());
    if (read < 0) continue;
    fsetxattr(to_fd, name, value.data(), static_cast<std::size_t>(read), 0);
  }
}

ReplacementFile::ReplacementFile(std::string target, std::string temp_name)
    : target_(std::move(target)), directory_(directory_of(target_)), temp_name_(std::move(temp_name)) {}

ReplacementFile::~ReplacementFile() {
  writer_.reset();  // before its file is closed
  if (fd_ >= 0) close(fd_);
  if (temp_name_given_) unlink(temp_name_.c_str());
}

bool ReplacementFile::fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
  return false;
}

bool ReplacementFile::create(const struct stat& like, int like_fd) {
  // An unnamed file vanishes by itself if the run is killed while writing it.
  fd_ = open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  unnamed_ = fd_ >= 0;
  if (fd_ < 0) {
    fd_ = open(temp_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) return fail("cannot create a new file beside " + target_);
    temp_name_given_ = true;
  }
  if (fchown(fd_, like.st_uid, like.st_gid) != 0) {
    // Only the owner's own files can be rewritten by a user; keep going.
  }
  if (fchmod(fd_, like.st_mode & 07777) != 0) return fail("cannot set the mode of the new " + target_);
  copy_extended_attributes(like_fd, fd_);
  if (fstat(fd_, &info_) != 0) return fail("cannot create a new file beside " + target_);
  return true;
}

namespace {

// The disk gets to work on a large file while the rest is still being
// written, a step at a time, so that the final fsync waits for little. Only
// that fsync makes the file durable; a flush before it merely starts the
// writing early.
constexpr std::size_t STEP = 4 << 20;
// A file to be written behind gets its thread once it reaches this many
// bytes; a smaller one is written at once.
constexpr std::size_t BEHIND_FROM = 512 << 10;

}  // namespace

bool ReplacementFile::start_writer() {
  if (!writer_) {
    try {
      writer_ = std::make_unique<BackgroundWriter>(fd_);
    } catch (const std::system_error&) {
      // No thread to spare: this one writes, and the final fsync sends it all.
    }
  }
  return writer_ != nullptr;
}

void ReplacementFile::count_written(std::size_t bytes) {
  written_ += bytes;
  if (written_ - sent_to_disk_ < STEP) return;
  if (start_writer()) writer_->flush();
  sent_to_disk_ = written_;
}

bool ReplacementFile::write_all(std::string_view bytes) {
  if (behind_) {  // after the bytes that wait to be written
    std::string copy(bytes);
    return write_behind(copy);
  }
  if (!lunarcal::write_all(fd_, bytes)) return fail("cannot write the new " + target_);
  count_written(bytes.size());
  return true;
}

bool ReplacementFile::write_behind(std::string& bytes) {
  if (!behind_ && (written_ + bytes.size() < BEHIND_FROM || !start_writer())) {
    const bool written = write_all(bytes);
    bytes.clear();
    return written;
  }
  behind_ = true;
  if (const int error = writer_->error(); error != 0) {
    errno = error;
    return fail("cannot write the new " + target_);
  }
  const std::size_t size = bytes.size();
  bytes = writer_->write(std::move(bytes));
  count_written(size);
  return true;
}

// Links the unnamed file into its folder under its temporary name.
bool ReplacementFile::give_name() {
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd_);
  int linked = linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, temp_name_.c_str(), AT_SYMLINK_FOLLOW);
  if (linked != 0 && errno != EEXIST) linked = linkat(fd_, "", AT_FDCWD, temp_name_.c_str(), AT_EMPTY_PATH);
  if (linked != 0) return fail("cannot create a new file beside " + target_);
  temp_name_given_ = true;
  return true;
}

bool ReplacementFile::finish() {
  if (writer_) {
    const int error = writer_->finish();
    writer_.reset();
    if (error != 0) {
      errno = error;
      return fail("cannot write the new " + target_);
    }
  }
  if (fsync(fd_) != 0) return fail("cannot write the new " + target_);
  // The temporary name only now, so that a run killed before leaves nothing behind.
  if (unnamed_ && !give_name()) return false;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return fail("cannot write the new " + target_);
  return true;
}

bool ReplacementFile::commit() {
  if (rename(temp_name_.c_str(), target_.c_str()) != 0) return fail("cannot replace " + target_);
  temp_name_given_ = false;
  if (!sync_directory(directory_)) return fail("cannot write " + directory_);
  return true;
}

}  // namespace lunarcal
