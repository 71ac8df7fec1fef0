#include "reminders/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/descriptor_io.h"

namespace lunarcal {
namespace {

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_directory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target)
    : target_(std::move(target)), directory_(directory_of(target_)) {}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_name_.empty()) unlink(temp_name_.c_str());
}

bool ReplacementFile::fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
  return false;
}

bool ReplacementFile::create(mode_t mode, uid_t owner, gid_t group) {
  // An unnamed file vanishes by itself if the run is killed while writing it.
  fd_ = open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  unnamed_ = fd_ >= 0;
  if (fd_ < 0) {
    std::string name = directory_ + "/." + base_name_of(target_) + ".XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    fd_ = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ < 0) return fail("cannot create a new file in " + directory_);
    temp_name_ = buffer.data();
  }
  if (fchown(fd_, owner, group) != 0) {
    // Only the owner's own files can be rewritten by a user; keep going.
  }
  if (fchmod(fd_, mode & 07777) != 0) return fail("cannot set the mode of the new " + target_);
  return true;
}

bool ReplacementFile::write_all(std::string_view bytes) {
  if (!lunarcal::write_all(fd_, bytes)) return fail("cannot write the new " + target_);
  return true;
}

bool ReplacementFile::finish() {
  if (fsync(fd_) != 0) return fail("cannot write the new " + target_);
  if (unnamed_ && !give_name()) return false;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return fail("cannot write the new " + target_);
  return true;
}

// Links the unnamed file into its directory under a temporary name.
bool ReplacementFile::give_name() {
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = directory_ + "/." + base_name_of(target_) + "." + std::to_string(getpid()) +
                       "." + std::to_string(attempt);
    int linked = linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno != EEXIST) linked = linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temp_name_ = name;
      return true;
    }
    if (errno != EEXIST) break;
  }
  return fail("cannot create a new file in " + directory_);
}

bool ReplacementFile::commit() {
  if (rename(temp_name_.c_str(), target_.c_str()) != 0) return fail("cannot replace " + target_);
  temp_name_.clear();
  sync_directory(directory_);
  return true;
}

}  // namespace lunarcal
