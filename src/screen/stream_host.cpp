#include "screen/stream_host.h"

#include <unistd.h>

#include <cerrno>

#include "io/descriptor_io.h"

namespace lunarcal {

StreamHost::StreamHost() : stdout_is_terminal_(isatty(STDOUT_FILENO) == 1) {}

void StreamHost::write_stdout(std::string_view bytes) {
  if (!write_all(STDOUT_FILENO, bytes) && stdout_error_ == 0) stdout_error_ = errno;
}

// A failed standard error has nobody to tell.
void StreamHost::write_stderr(std::string_view bytes) { write_all(STDERR_FILENO, bytes); }

}  // namespace lunarcal
