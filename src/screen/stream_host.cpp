#include "screen/stream_host.h"

#include <unistd.h>

#include <cerrno>

namespace lunarcal {

void write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed output has nobody to tell
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void StreamHost::write_stdout(std::string_view bytes) { write_fully(STDOUT_FILENO, bytes); }

void StreamHost::write_stderr(std::string_view bytes) { write_fully(STDERR_FILENO, bytes); }

}  // namespace lunarcal
