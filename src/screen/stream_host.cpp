#include "screen/stream_host.h"

#include <unistd.h>

#include "io/descriptor_io.h"

namespace lunarcal {

// A closed output has nobody to tell of a failed write.
void StreamHost::write_stdout(std::string_view bytes) { write_all(STDOUT_FILENO, bytes); }

void StreamHost::write_stderr(std::string_view bytes) { write_all(STDERR_FILENO, bytes); }

}  // namespace lunarcal
