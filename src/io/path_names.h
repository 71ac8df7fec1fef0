// The folder and the last name of a path, as the rewrite of a file needs them.
#pragma once

#include <string>

namespace lunarcal {

// "." for a name without a folder, "/" for a name right under the root.
inline std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string base_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace lunarcal
