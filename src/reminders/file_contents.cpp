#include "reminders/file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/descriptor_io.h"

namespace lunarcal {
namespace {

// Closes `fd` and keeps the errno of what went before.
void close_keeping_errno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

}  // namespace

std::optional<bool> file_holds(const std::string& path, std::string_view expected) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<bool> same = true;
  char buffer[1 << 16];
  std::size_t compared = 0;
  while (true) {
    const ssize_t n = read_retrying(fd, buffer, sizeof buffer);
    if (n < 0) {
      same = std::nullopt;
      break;
    }
    if (n == 0) {
      same = compared == expected.size();
      break;
    }
    const auto length = static_cast<std::size_t>(n);
    if (compared + length > expected.size() || expected.compare(compared, length, std::string_view(buffer, length)) != 0) {
      same = false;
      break;
    }
    compared += length;
  }
  close_keeping_errno(fd);
  return same;
}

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
  } else if (info.st_size > MAX_FILE_BYTES) {
    errno = EFBIG;
  } else {
    FileContents contents;
    contents.identity = FileIdentity{info.st_dev, info.st_ino};
    // One byte more than the file holds, so that its end is read without
    // growing the buffer; it grows only for a file that grows meanwhile.
    contents.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    bool failed = false;
    while (true) {
      if (filled == contents.bytes.size()) {
        if (filled > static_cast<std::size_t>(MAX_FILE_BYTES)) {  // it grew while being read
          errno = EFBIG;
          failed = true;
          break;
        }
        contents.bytes.resize(filled + filled / 2 + 4096);
      }
      const ssize_t n = read_retrying(fd, contents.bytes.data() + filled, contents.bytes.size() - filled);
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
  close_keeping_errno(fd);
  return result;
}

LoadedFile DiskFileReader::load(const std::string& path) const {
  LoadedFile loaded;
  loaded.contents = read_file_contents(path);
  if (!loaded.contents) loaded.error = errno;
  return loaded;
}

}  // namespace lunarcal
