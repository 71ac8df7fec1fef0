// A file written in full beside the one it replaces, and put in its place
// only once it is complete and on disk, so that the old file stays whole
// until the new one is.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "io/background_writer.h"

namespace lunarcal {

class ReplacementFile {
 public:
  // A new file for `target`, to stand under `temp_name`, a name in the same
  // folder, once it is written.
  ReplacementFile(std::string target, std::string temp_name);
  ~ReplacementFile();  // removes what was neither committed nor released
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Each step returns false on failure and leaves the reason in error().
  // Opens an unnamed file (or, where the file system lacks those, the file
  // `temp_name`) that takes the mode, owner and group of `like`, and the
  // extended attributes (ACLs among them) of the open file `like_fd` that
  // can be read and set.
  bool create(const struct stat& like, int like_fd);
  bool write_all(std::string_view bytes);
  // Takes `bytes` to be written behind what came before, by a thread of the
  // file's own where the file grows large, and leaves in `bytes` an empty
  // buffer to fill next. A write that fails may be told only by finish().
  bool write_behind(std::string& bytes);
  // Flushes the content to disk, gives the file its temporary name and
  // closes it.
  bool finish();
  // Renames the finished file over the target, replacing what stood there,
  // and flushes the folder.
  bool commit();
  // The finished file is no longer this object's to remove: it was put in
  // place some other way.
  void release() { temp_name_given_ = false; }

  const std::string& temp_name() const { return temp_name_; }
  // Created with no name, which it gets only when finished.
  bool unnamed() const { return unnamed_; }
  // The new file's identity, once created.
  const struct stat& info() const { return info_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);
  bool give_name();
  bool start_writer();
  void count_written(std::size_t bytes);

  std::string target_;
  std::string directory_;
  std::string temp_name_;
  bool temp_name_given_ = false;  // the file stands under temp_name_
  int fd_ = -1;
  struct stat info_ {};
  std::size_t written_ = 0;      // bytes written so far
  std::size_t sent_to_disk_ = 0;  // of those, the bytes a flush has been asked for
  std::unique_ptr<BackgroundWriter> writer_;  // of a large file, from its first step on
  bool behind_ = false;  // bytes were handed to writer_ to write
  bool unnamed_ = false;
  std::string error_;
};

// Copies the extended attributes of `from_fd` that can be read to `to_fd`;
// those that cannot be set there are left out.
void copy_extended_attributes(int from_fd, int to_fd);

// Flushes the folder's list of names to disk; false when it cannot.
bool sync_directory(const std::string& directory);

}  // namespace lunarcal
