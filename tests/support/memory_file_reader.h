// A file reader over files held in memory, for tests of the reminder reading:
// each name is a file of its own, with an identity of its own.
#pragma once

#include <cerrno>
#include <map>
#include <string>

#include "io/file_reader.h"

namespace lunarcal {

class MemoryFileReader : public FileReader {
 public:
  MemoryFileReader() = default;
  MemoryFileReader(std::map<std::string, std::string> files) : files_(std::move(files)) {}

  LoadedFile load(const std::string& path) const override {
    ++loads;
    LoadedFile loaded;
    const auto found = files_.find(path);
    if (found == files_.end()) {
      loaded.error = ENOENT;
      return loaded;
    }
    const auto inode = static_cast<ino_t>(1 + std::distance(files_.begin(), found));
    loaded.contents = FileContents{found->second, FileIdentity{0, inode}, std::nullopt};
    return loaded;
  }

  mutable int loads = 0;  // how many files were asked for

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace lunarcal
