// The check of a reminder file and the files it includes, line by line: every
// line that reads as no record, or not as its writer meant, with the reason.
// It only reads.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "io/file_reader.h"

namespace lunarcal {

struct CheckProblem {
  std::string file;  // as the including file names it; the reminder file by its path
  std::size_t line = 0;
  std::string what;
};

// The problems of the reminder file at `path`, read through `files`, and of
// the files it includes, in reading order. A file that cannot be read is a
// problem of the line that names it (line 0 for the reminder file itself).
std::vector<CheckProblem> check_reminder_file(const FileReader& files, const std::string& path);

// "FILE:LINE: what", one line.
std::string problem_line(const CheckProblem& problem);

}  // namespace lunarcal
