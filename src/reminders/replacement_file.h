// A file written in full beside the one it replaces and renamed over it only
// once it is complete and on disk, so that the old file stays whole until the
// new one is.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace lunarcal {

class ReplacementFile {
 public:
  // Opens an unnamed file (or, where the file system lacks those, a hidden
  // temporary name) in the directory of `target`.
  explicit ReplacementFile(std::string target);
  ~ReplacementFile();  // removes what was not committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Each step returns false on failure and leaves the reason in error().
  bool create(mode_t mode, uid_t owner, gid_t group);
  bool write_all(std::string_view bytes);
  // Flushes the content to disk and closes the file.
  bool finish();
  // Gives the finished file the target's name, replacing what stood there.
  bool commit();

  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);
  bool give_name();

  std::string target_;
  std::string directory_;
  std::string temp_name_;  // the temporary name, once it has one
  int fd_ = -1;
  bool unnamed_ = false;
  std::string error_;
};

}  // namespace lunarcal
