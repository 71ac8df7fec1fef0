// A file written in full beside the one it replaces and renamed over it only
// once it is complete and on disk, so that the old file stays whole until the
// new one is.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace lunarcal {

// The one name under which the new content of `target` stands, for a moment,
// before it replaces `target`: ".NAME.lunarcal-new" in the same directory. A
// run killed in that moment leaves it behind; remove_stale_replacement()
// takes it away.
std::string replacement_name(const std::string& target);

// Removes what a killed run may have left under replacement_name(target).
// Call it only while holding the reminder file's lock.
void remove_stale_replacement(const std::string& target);

class ReplacementFile {
 public:
  // Opens an unnamed file (or, where the file system lacks those, the file
  // replacement_name()) in the directory of `target`.
  explicit ReplacementFile(std::string target);
  ~ReplacementFile();  // removes what was not committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Each step returns false on failure and leaves the reason in error().
  // The new file takes the mode, owner and group of `like`, and the extended
  // attributes (ACLs among them) of the open file `like_fd` that can be read
  // and set.
  bool create(const struct stat& like, int like_fd);
  bool write_all(std::string_view bytes);
  // Flushes the content to disk.
  bool finish();
  // Gives the finished file the target's name, replacing what stood there,
  // and closes it.
  bool commit();

  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);
  bool give_name();

  std::string target_;
  std::string directory_;
  std::string temp_name_;  // the temporary name, once it has one
  int fd_ = -1;
  std::size_t written_ = 0;      // bytes written so far
  std::size_t sent_to_disk_ = 0;  // of those, the bytes whose writing to disk has been started
  bool unnamed_ = false;
  std::string error_;
};

// Copies the extended attributes of `from_fd` that can be read to `to_fd`;
// those that cannot be set there are left out.
void copy_extended_attributes(int from_fd, int to_fd);

}  // namespace lunarcal
