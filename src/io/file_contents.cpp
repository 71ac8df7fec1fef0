#include "io/file_contents.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <new>

#include "io/content_fingerprint.h"
#include "io/descriptor_io.h"

namespace lunarcal {
namespace {

// Closes `fd` and keeps the errno of what went before.
void close_keeping_errno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

// Makes room in `bytes`; when the memory cannot be had, closes `fd` and
// throws std::bad_alloc.
void reserve_or_close(FileBytes& bytes, std::size_t capacity, int fd) {
  try {
    bytes.reserve(capacity);
  } catch (const std::bad_alloc&) {
    close(fd);
    throw;
  }
}

// Reads the open file `fd` of `size` bytes to its end into `bytes`; false on
// failure (errno tells why).
bool read_whole(int fd, std::size_t size, FileBytes& bytes) {
  // One byte more than the file holds, so that its end is read without
  // growing the room; it grows only for a file that grows meanwhile.
  reserve_or_close(bytes, size + 1, fd);
  while (true) {
    if (bytes.size() == bytes.capacity()) {
      const std::size_t filled = bytes.size();
      if (filled > static_cast<std::size_t>(MAX_FILE_BYTES)) {  // it grew while being read
        errno = EFBIG;
        return false;
      }
      reserve_or_close(bytes, filled + filled / 2 + 4096, fd);
    }
    const ssize_t n = read_retrying(fd, bytes.room(), bytes.capacity() - bytes.size());
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.add_to_size(static_cast<std::size_t>(n));
  }
}

// Reads the open file from its start piece by piece, handing each to `take`,
// which returns false to stop; false when the file cannot be read.
template <typename Take>
bool read_pieces(int fd, Take take) {
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0 || !take(std::string_view(buffer, static_cast<std::size_t>(n)))) return true;
    at += n;
  }
}

// The fingerprint of `bytes`, giving back the memory of a mapped file's pages
// as it goes.
std::uint64_t fingerprint_of(const FileBytes& bytes) {
  constexpr std::size_t STEP = 8 << 20;
  FingerprintState state;
  for (std::size_t at = 0; at < bytes.size(); at += STEP) {
    const std::size_t until = std::min(bytes.size(), at + STEP);
    add_to_fingerprint(state, bytes.view().substr(at, until - at));
    bytes.release_behind(until);
  }
  return fingerprint_value(state);
}

}  // namespace

std::optional<bool> file_holds(int fd, std::string_view expected) {
  std::size_t compared = 0;
  bool same = true;
  const bool read = read_pieces(fd, [&](std::string_view piece) {
    same = compared + piece.size() <= expected.size() && expected.substr(compared, piece.size()) == piece;
    compared += piece.size();
    return same;
  });
  if (!read) return std::nullopt;
  return same && compared == expected.size();
}

std::optional<bool> file_holds(const std::string& path, std::string_view expected) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const std::optional<bool> same = file_holds(fd, expected);
  close_keeping_errno(fd);
  return same;
}

std::optional<std::uint64_t> file_fingerprint(int fd) {
  FingerprintState state;
  const bool read = read_pieces(fd, [&state](std::string_view piece) {
    add_to_fingerprint(state, piece);
    return true;
  });
  if (!read) return std::nullopt;
  return fingerprint_value(state);
}

std::optional<FileContents> read_file_contents(const std::string& path, bool stamped) {
  timespec read_at{};
  if (stamped) clock_gettime(CLOCK_REALTIME, &read_at);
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
    const auto size = static_cast<std::size_t>(info.st_size);
    std::optional<FileBytes> mapped;
    if (size >= FileBytes::MAPPED_FROM_BYTES) mapped = FileBytes::map_file(fd, size);
    if (mapped) contents.bytes = std::move(*mapped);
    const bool read = mapped || read_whole(fd, size, contents.bytes);
    if (read && stamped) {
      FileStamp stamp{contents.identity, info.st_size, info.st_mtim, info.st_ctim, read_at, std::nullopt};
      // On tmpfs, a write through a shared mapping leaves the times alone.
      struct statfs file_system {};
      stamp.times_tell_edits = fstatfs(fd, &file_system) != 0 || file_system.f_type != TMPFS_MAGIC;
      if (!stamp.times_tell_edits || info.st_mtim.tv_sec + MTIME_TRUSTED_AFTER_SECONDS >= read_at.tv_sec)
        stamp.fingerprint = fingerprint_of(contents.bytes);
      contents.stamp = stamp;
    }
    if (read) result = std::move(contents);
  }
  close_keeping_errno(fd);
  return result;
}

namespace {

LoadedFile loaded_from_disk(const std::string& path, bool stamped) {
  LoadedFile loaded;
  loaded.contents = read_file_contents(path, stamped);
  if (!loaded.contents) loaded.error = errno;
  return loaded;
}

}  // namespace

LoadedFile DiskFileReader::load(const std::string& path) const { return loaded_from_disk(path, false); }

LoadedFile DiskFileReader::load_to_rewrite(const std::string& path) const { return loaded_from_disk(path, true); }

}  // namespace lunarcal
