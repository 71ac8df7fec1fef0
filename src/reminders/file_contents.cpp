#include "reminders/file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lunarcal {

std::optional<FileContents> read_file_contents(const std::string& path) {
  // Non-blocking, so that opening a named pipe does not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<FileContents> result;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    // errno is set
  } else if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else {
    FileContents contents;
    contents.identity = FileIdentity{info.st_dev, info.st_ino};
    contents.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    bool failed = false;
    while (true) {
      if (filled == contents.bytes.size()) contents.bytes.resize(filled + 4096 + filled / 2);  // it grew
      const ssize_t n = read(fd, contents.bytes.data() + filled, contents.bytes.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failed = true;
        break;
      }
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
    }
    contents.bytes.resize(filled);
    if (!failed) result = std::move(contents);
  }
  const int saved = errno;
  close(fd);
  errno = saved;
  return result;
}

}  // namespace lunarcal
