#include "screen/stream_host.h"

#include <unistd.h>

#include <cerrno>

#include "io/descriptor_io.h"

namespace lunarcal {

namespace {

constexpr std::size_t WRITE_FROM = 64 << 10;  // bytes gathered before a write

}  // namespace

void StreamHost::write_stdout(std::string_view bytes) {
  if (pending_.size() + bytes.size() < WRITE_FROM) {
    pending_ += bytes;
    return;
  }
  flush();
  // A large piece, a page of a large file, goes out as it stands, not copied.
  if (bytes.size() >= WRITE_FROM)
    write_out(bytes);
  else
    pending_ += bytes;
}

void StreamHost::write_out(std::string_view bytes) {
  if (!write_all(STDOUT_FILENO, bytes) && stdout_error_ == 0) stdout_error_ = errno;
}

void StreamHost::flush() {
  if (pending_.empty()) return;
  write_out(pending_);
  pending_.clear();
}

// A failed standard error has nobody to tell. What standard output had
// before goes first, so that the two keep their order where they meet.
void StreamHost::write_stderr(std::string_view bytes) {
  flush();
  write_all(STDERR_FILENO, bytes);
}

}  // namespace lunarcal
