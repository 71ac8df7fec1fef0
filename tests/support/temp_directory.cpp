/*
 * Gives tests a scratch directory and small helpers for files, extended attributes and listings.
 * The constructor changes the current directory of the whole process, so relative names in the
 * helpers land in the scratch directory until the destructor changes back.
 */
#include "support/temp_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace lunarcal {

TempDirectory::TempDirectory(const std::string& parent) {
  std::string name = parent + "/lunarcal-test-XXXXXX";
  // mkdtemp replaces the six X's in place, so name holds the real path afterwards.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDirectory::~TempDirectory() {
  // Leaves the directory before removing it. The error_code overload below reports a failed
  // removal without throwing, which a destructor must not do.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, std::string_view content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open also sets the fail state, so it is caught here too.
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::optional<FileBytes> mapped_file(const std::string& path, std::size_t size) {
  const int fd = open(path.c_str(), O_RDONLY);
  std::optional<FileBytes> bytes = FileBytes::map_file(fd, size);
  // A mapping stays valid after its descriptor is closed.
  if (fd >= 0) close(fd);
  return bytes;
}

bool file_exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

std::string dos_attribute(const std::string& path) {
  char value[16] = {};
  const ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  // The value comes without a terminating zero, so its length is taken from n. A value longer than
  // 15 bytes fails the call and gives "(none)" as well.
  return n < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(n));
}

bool user_attributes_supported() {
  write_file(".xattr-probe", "");
  // The probe is made in the current directory because support depends on the file system there.
  const bool supported = setxattr(".xattr-probe", "user.test", "1", 1, 0) == 0;
  unlink(".xattr-probe");
  return supported;
}

std::string directory_listing(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
  // directory_iterator gives names in no fixed order; sorted, b and a always become "a b".
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const auto& name : names) listing += (listing.empty() ? "" : " ") + name;
  return listing;
}

}  // namespace lunarcal
