/*
 * Repeats the system calls after an interruption, and leaves errno as set for the caller on
 * failure.
 */
#include "io/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace lunarcal {

ssize_t read_retrying(int fd, void* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Zero bytes written sets no errno, and retrying could loop forever.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace lunarcal
