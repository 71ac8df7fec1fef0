// A scratch directory that a test works in: created empty, made the current
// directory, and removed with everything in it afterwards.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_bytes.h"

namespace lunarcal {

class TempDirectory {
 public:
  // In `parent`, a folder of a file system of its own where a test needs one.
  explicit TempDirectory(const std::string& parent = "/tmp");
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

void write_file(const std::string& path, std::string_view content);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// The first `size` bytes of the file at `path`, mapped; none where it
// cannot be mapped.
std::optional<FileBytes> mapped_file(const std::string& path, std::size_t size);
// The user.DOSATTRIB attribute of a file ("0x2" hidden, "0x0" normal), or
// "(none)".
std::string dos_attribute(const std::string& path);
// Whether files in the current directory take user extended attributes.
bool user_attributes_supported();
// The names in the current directory, sorted, without "." and "..".
std::string directory_listing(const std::string& path = ".");

}  // namespace lunarcal
