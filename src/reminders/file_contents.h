// Reading a whole regular file into memory.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace lunarcal {

// Which file it was, so that a chain of includes can tell a file it met before.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileContents {
  std::string bytes;
  FileIdentity identity;
};

// The whole content of the regular file at `path`, or empty when it cannot be
// opened or read or is no regular file (a directory, a device or a pipe,
// which could block the run or never end). errno tells why.
std::optional<FileContents> read_file_contents(const std::string& path);

// Whether the file at `path` holds exactly `expected`, read piece by piece;
// empty when it cannot be read (errno tells why).
std::optional<bool> file_holds(const std::string& path, std::string_view expected);

}  // namespace lunarcal
