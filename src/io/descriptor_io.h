// Reads and writes on a file descriptor that a signal may interrupt: each
// call is retried after EINTR, and a write goes on until every byte is out.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace lunarcal {

// read(2), retried after EINTR: the bytes read, 0 at the end, -1 on failure
// (errno tells why).
ssize_t read_retrying(int fd, void* buffer, std::size_t size);

// Writes all of `bytes`; false on failure (errno tells why).
bool write_all(int fd, std::string_view bytes);

}  // namespace lunarcal
