#include "io/descriptor_io.h"

#include <sys/uio.h>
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
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool write_all(int fd, std::span<const std::string_view> pieces) {
  constexpr std::size_t BATCH = 1024;  // IOV_MAX on Linux
  iovec batch[BATCH];
  while (!pieces.empty()) {
    std::size_t count = 0;
    for (; count < BATCH && count < pieces.size(); ++count)
      batch[count] = iovec{const_cast<char*>(pieces[count].data()), pieces[count].size()};
    const ssize_t n = writev(fd, batch, static_cast<int>(count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // After a short write, the rest of the piece it stopped in goes alone.
    auto left = static_cast<std::size_t>(n);
    std::size_t done = 0;
    while (done < count && left >= pieces[done].size()) left -= pieces[done++].size();
    if (done < count && !write_all(fd, pieces[done++].substr(left))) return false;
    pieces = pieces.subspan(done);
  }
  return true;
}

}  // namespace lunarcal
