// What a scan of a line must find, worked out by walking its characters as
// the reading walks them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/line_scan.h"

namespace lunarcal {

// The length up to the line end, and the characters of a line of 79 bytes
// or more when each of its bytes is ASCII or part of a whole sequence that
// ends within the line.
LineScan walked_scan(std::string_view text, std::size_t start, std::size_t reach);

// Where the line piece that begins at text[start] ends, walked a character
// at a time: LINE_PIECE_CHARS characters, its line end counted, or fewer
// up to the line end or the end of the text.
PieceEnd walked_piece_end(std::string_view text, std::size_t start);

// Where a scan of every width that this processor has, or the look for
// the end of a line piece, from the start of each line of `text` and from
// some places inside lines, finds other than the walk; nothing where all
// agree.
std::optional<std::string> scans_differ(std::string_view text);

}  // namespace lunarcal
