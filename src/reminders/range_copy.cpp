#include "reminders/range_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace lunarcal {
namespace {

constexpr std::size_t BUFFER_BYTES = 1 << 20;

// Reads from `offset` until `size` bytes are in or the file ends.
ssize_t read_at(int fd, char* buffer, std::size_t size, off_t offset) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = pread(fd, buffer + filled, size - filled, offset + static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(filled);
}

}  // namespace

bool copy_ranges(int source, const std::vector<ByteRange>& ranges,
                 const std::function<bool(std::string_view)>& write) {
  const std::unique_ptr<char[]> buffer(new char[BUFFER_BYTES]);
  std::size_t buffer_from = 0, buffered = 0;  // the file's bytes [buffer_from, buffer_from + buffered) are in
  // The kept bytes are moved together at the front of the buffer and written
  // in one piece: a write of many small pieces costs the system far more than
  // the moves do.
  std::size_t kept = 0;
  const auto flush = [&] {
    const std::string_view piece(buffer.get(), std::exchange(kept, 0));
    return piece.empty() || write(piece);
  };
  for (const ByteRange& range : ranges) {
    for (std::size_t at = range.begin; at < range.end;) {
      if (at < buffer_from || at >= buffer_from + buffered) {
        if (!flush()) return false;
        const ssize_t n = read_at(source, buffer.get(), BUFFER_BYTES, static_cast<off_t>(at));
        if (n < 0) return false;
        if (n == 0) {
          errno = ENODATA;
          return false;
        }
        buffer_from = at;
        buffered = static_cast<std::size_t>(n);
      }
      const std::size_t until = std::min<std::size_t>(range.end, buffer_from + buffered);
      // Never past its own place: what is kept so far came from before `at`.
      std::memmove(buffer.get() + kept, buffer.get() + (at - buffer_from), until - at);
      kept += until - at;
      at = until;
    }
  }
  return flush();
}

}  // namespace lunarcal
