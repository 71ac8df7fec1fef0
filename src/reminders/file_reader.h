// The seam through which the reminder reading gets its files: the reminder
// file and each file it includes, by name. The program reads them from disk;
// tests hand in files held in memory.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "io/file_bytes.h"

namespace lunarcal {

// Which file it was, so that a chain of includes can tell a file it met before.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileContents {
  FileBytes bytes;
  FileIdentity identity;
};

// The file's content, or the errno value that tells why it could not be had.
struct LoadedFile {
  std::optional<FileContents> contents;
  int error = 0;
};

class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual LoadedFile load(const std::string& path) const = 0;
};

}  // namespace lunarcal
