// A reminder file held in memory, read as words, numbers and line pieces with
// the end-of-file state of a C stream: the end is noticed only by a read that
// tries to go past the last character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/file_bytes.h"
#include "text/decimal_number.h"
#include "text/line_ends.h"
#include "text/line_scan.h"

namespace lunarcal {

struct ReminderInput {
  FileBytes content;
  std::size_t pos = 0;
  bool at_end = false;  // a read has tried to go past the last character
  // The settings numbers stopped short of two at the first record word, so
  // that taking that word away would let them read on.
  bool settings_cut_short = false;
};

struct Word {
  std::string_view text;
  std::size_t start = 0;  // position of its first byte in the content
};

// Some editors begin a UTF-8 file with this mark; it is no part of the text.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The characters from the current position up to and including the next
// line end (LF, CR LF or a lone CR), at most LINE_PIECE_CHARS of them (a
// UTF-8 sequence counts as one character and is never cut). The line end is
// left out of `body` and counts as one character.
struct LinePiece {
  std::string_view body;     // without the newline
  bool has_newline = false;  // the piece ends its line
  // Adds `prefix`, then the piece with its newline where it has one, to `out`.
  void append_to(std::string& out, std::string_view prefix = {}) const {
    out.append(prefix).append(body);
    if (has_newline) out += '\n';
  }
  std::string text(std::string_view prefix = {}) const {  // with `prefix` before it
    std::string text;
    text.reserve(prefix.size() + body.size() + 1);
    append_to(text, prefix);
    return text;
  }
};

// The reading of words, numbers and line pieces is inline: it runs a few
// times for every record of a file that may hold millions.

// Skips blanks from the current position; false (and the end-of-file state)
// when the end comes first.
inline bool skip_blanks(ReminderInput& input) {
  const char* const text = input.content.data();
  const std::size_t size = input.content.size();
  std::size_t pos = input.pos;
  while (pos < size && is_blank(text[pos])) ++pos;
  input.pos = pos;
  if (pos == size) {
    input.at_end = true;
    return false;
  }
  return true;
}

// Skips blanks, then takes the characters up to the next blank. Returns false,
// with `word` unchanged, when only blanks stand before the end.
inline bool read_word(ReminderInput& input, Word& word) {
  if (!skip_blanks(input)) return false;
  const char* const text = input.content.data();
  const std::size_t size = input.content.size();
  const std::size_t start = input.pos;
  std::size_t pos = start;
  while (pos < size && !is_blank(text[pos])) ++pos;
  input.pos = pos;
  if (pos == size) input.at_end = true;
  word = Word{std::string_view(text + start, pos - start), start};
  return true;
}

// Skips blanks, then reads an optionally signed decimal number into `target`.
// Without digits `target` keeps its value (the blanks and a sign are consumed)
// and the result is false.
inline bool read_number(ReminderInput& input, std::int16_t& target) {
  if (!skip_blanks(input)) return false;
  const DecimalScan scan = scan_decimal(input.content.view(), input.pos);
  input.pos = scan.end;
  // A sign or digits that run to the end have looked past the last character.
  if (scan.end == input.content.size()) input.at_end = true;
  if (scan.has_digits) target = scan.value;
  return scan.has_digits;
}

// Steps over the `line` bytes at the reading position that end a line, and
// its line end.
inline void pass_line(ReminderInput& input, std::size_t line) {
  input.pos += line + line_end_length(input.content.view(), input.pos + line);
}

// read_line_piece() for a piece that is not a whole line of fewer than
// LINE_PIECE_CHARS bytes.
inline bool read_long_line_piece(ReminderInput& input, LinePiece& piece) {
  const std::string_view text = input.content;
  const std::size_t start = input.pos;
  if (start == text.size()) {
    input.at_end = true;
    return false;
  }
  const PieceEnd end = line_piece_end(text, start);
  piece = LinePiece{std::string_view(text.data() + start, end.length), end.line_ends};
  if (end.line_ends) {
    pass_line(input, end.length);
  } else if (end.cut) {  // the rest of the line is read on from here
    input.pos = start + end.length;
  } else {  // the last line, without a line end
    input.pos = text.size();
    input.at_end = true;
  }
  return true;
}

// Reads a line piece. Returns false, with `piece` unchanged, at the end.
inline bool read_line_piece(ReminderInput& input, LinePiece& piece) {
  // Most lines are shorter in bytes than a piece in characters, and are
  // taken whole. The look for their end needs the bytes a piece could span.
  const char* const text = input.content.data();
  const std::size_t start = input.pos;
  if (input.content.size() - start >= SHORT_LINE_REACH) {
    const std::size_t line = short_line_length(text + start);
    if (line < static_cast<std::size_t>(LINE_PIECE_CHARS)) {
      piece = LinePiece{std::string_view(text + start, line), true};
      pass_line(input, line);
      return true;
    }
  }
  return read_long_line_piece(input, piece);
}

// read_line_piece() where the bytes from the reading position to `plain_to`
// are known to hold no line end: the look for the line's end begins behind
// them. (Kept apart from read_line_piece(), which it could serve: the reading
// took more instructions with one body for both.)
inline bool read_line_piece_after(ReminderInput& input, LinePiece& piece, std::size_t plain_to) {
  const char* const text = input.content.data();
  const std::size_t start = input.pos;
  if (input.content.size() - plain_to >= SHORT_LINE_REACH) {
    const std::size_t line = plain_to - start + short_line_length(text + plain_to);
    if (line < static_cast<std::size_t>(LINE_PIECE_CHARS)) {
      piece = LinePiece{std::string_view(text + start, line), true};
      pass_line(input, line);
      return true;
    }
  }
  return read_long_line_piece(input, piece);
}

// Steps over the rest of a line that one piece takes whole, and its line
// end, as read_line_piece() reads it; false, with nothing read, for a line
// whose piece is cut, and near the end of the text.
inline bool pass_whole_line(ReminderInput& input) {
  const std::string_view text = input.content;
  if (text.size() - input.pos < SHORT_LINE_REACH) return false;
  std::size_t line = short_line_length(text.data() + input.pos);
  if (line >= static_cast<std::size_t>(LINE_PIECE_CHARS)) {
    const PieceEnd end = line_piece_end(text, input.pos);
    if (!end.line_ends) return false;
    line = end.length;
  }
  pass_line(input, line);
  return true;
}

// Steps over a byte-order mark at the start of a file.
void skip_byte_order_mark(ReminderInput& input);

// Reads the two settings numbers at the head of the reminder file, behind a
// byte-order mark, as "%d %d" would: a missing number and all after it keep their value. The input is
// left right behind what was read, where the records begin; when a number
// was missing, settings_cut_short is set.
void read_settings_numbers(ReminderInput& input, std::int16_t& hour_offset, std::int16_t& minute_offset);

}  // namespace lunarcal
