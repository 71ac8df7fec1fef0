// The golden files: whole pages and agendas as they must look.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace lunarcal {

inline std::string golden(const std::string& name) {
  std::ifstream in(std::string(LUNARCAL_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace lunarcal
