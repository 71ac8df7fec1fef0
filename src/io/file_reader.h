// The seam through which the reminder reading gets its files: the reminder
// file and each file it includes, by name. The program reads them from disk;
// tests hand in files held in memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>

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

// The file's state when it was read, to tell later whether it changed.
struct FileStamp {
  FileIdentity file;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  timespec read_at{};  // taken before the file was looked at
  // Of the content as read, where its times lie too close to the reading to
  // tell a later edit from it (file times may advance only every few
  // milliseconds).
  std::optional<std::uint64_t> fingerprint;
  // False where an edit may leave the times as they were (an edit through a
  // shared mapping on tmpfs): the content is then always fingerprinted.
  bool times_tell_edits = true;
};

struct FileContents {
  FileBytes bytes;
  FileIdentity identity;
  std::optional<FileStamp> stamp;  // of a file read from disk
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
  // load() for the reminder file of a run that may rewrite it: with the
  // stamp that tells later whether the file changed, where there is one. A
  // file that is only read needs none.
  virtual LoadedFile load_to_rewrite(const std::string& path) const { return load(path); }
};

}  // namespace lunarcal
