/*
 * Works out by a plain byte and character walk what the block-wise scans must find, and compares
 * the two. The comparison goes through a text start by start, checks each scan width and then the
 * piece end against the walk, and stops at the first difference, which it names by its byte
 * offset.
 */
#include "support/walked_scan.h"

#include <algorithm>

#include "text/utf8.h"

namespace lunarcal {

LineScan walked_scan(std::string_view text, std::size_t start, std::size_t reach) {
  LineScan scan;
  while (scan.length < reach && text[start + scan.length] != '\n' && text[start + scan.length] != '\r') ++scan.length;
  scan.line_ends = scan.length < reach;
  if (scan.length < 79) return scan;
  int characters = 0;
  for (std::size_t at = 0; at < scan.length; ++characters) {
    const std::size_t length = utf8_char_length(text, start + at);
    // A length of 1 on a byte of 0x80 or more marks a broken sequence, and a character may also
    // run past the reach; either way the count is left as it was set at first.
    if ((length == 1 && static_cast<unsigned char>(text[start + at]) >= 0x80) || at + length > scan.length) return scan;
    at += length;
  }
  scan.characters = characters;
  return scan;
}

PieceEnd walked_piece_end(std::string_view text, std::size_t start) {
  std::size_t pos = start;
  for (int characters = 0;; ++characters) {
    // The count is checked before the line end, so a line end right after LINE_PIECE_CHARS
    // characters is not seen and the piece counts as cut.
    if (characters == LINE_PIECE_CHARS) return PieceEnd{false, true, pos - start};
    if (pos == text.size()) return PieceEnd{false, false, pos - start};
    if (text[pos] == '\n' || text[pos] == '\r') return PieceEnd{true, false, pos - start};
    pos += utf8_char_length(text, pos);
  }
}

std::optional<std::string> scans_differ(std::string_view text) {
  // The reach of a piece of the most characters, as the reading looks.
  constexpr std::size_t REACH = 4 * LINE_PIECE_CHARS;
  for (std::size_t start = 0; start < text.size(); ++start) {
    // From each line start, and now and then from inside a line, where a
    // word or a piece that was cut may leave the reading.
    const bool line_start = start == 0 || text[start - 1] == '\n' || text[start - 1] == '\r';
    // Offsets such as 61 and 122 may fall inside a character, so broken beginnings are compared
    // too.
    if (!line_start && start % 61 != 0) continue;
    const std::size_t reach = std::min(text.size() - start, REACH);
    const LineScan expected = walked_scan(text, start, reach);
    for (const ScanWidth width : scan_widths()) {
      const LineScan scan = scan_line(width, text, start, reach);
      if (scan.length != expected.length || scan.line_ends != expected.line_ends ||
          scan.characters != expected.characters)
        return "the scan of width " + std::to_string(static_cast<int>(width)) + " from byte " + std::to_string(start);
    }
    const PieceEnd piece = line_piece_end(text, start), walked = walked_piece_end(text, start);
    if (piece.line_ends != walked.line_ends || piece.cut != walked.cut || piece.length != walked.length)
      return "the end of the line piece from byte " + std::to_string(start);
  }
  return std::nullopt;
}

}  // namespace lunarcal
