// A quick look at the start of a line of UTF-8 text, 64 bytes at a time:
// where it ends, and how many characters it holds where that is plain.
#pragma once

#include <cstddef>
#include <string_view>

namespace lunarcal {

struct LineScan {
  std::size_t length = 0;   // bytes up to the first CR or LF, or all that were looked at
  bool line_ends = false;   // a CR or LF was found
  // For a line of 79 bytes or more, the characters of those bytes when every
  // one of them is ASCII or part of a whole UTF-8 sequence (each sequence one
  // character, as utf8_char_length walks them); -1 where some byte would be
  // walked as a character of its own, so that only a walk can tell, and for
  // a shorter line.
  int characters = -1;
};

// Looks at text[start, start + reach). Preconditions: start + reach <= text.size().
LineScan scan_line(std::string_view text, std::size_t start, std::size_t reach);

}  // namespace lunarcal
