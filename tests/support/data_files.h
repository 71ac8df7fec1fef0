// The facts the calendar tables were built from (tests/data), read line by
// line, so that tests can check the tables against them.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace lunarcal {

// The lines of the data file `name` that are neither empty nor comments.
inline std::vector<std::string> data_file_lines(const std::string& name) {
  std::ifstream file(std::string(LUNARCAL_TEST_DATA_DIR) + "/" + name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line))
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

}  // namespace lunarcal
