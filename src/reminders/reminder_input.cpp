#include "reminders/reminder_input.h"

#include <algorithm>
#include <cstring>

#include "text/decimal_number.h"
#include "text/utf8.h"

namespace lunarcal {
namespace {

// Skips blanks; false (and the end-of-file state) when the end comes first.
bool skip_blanks(ReminderInput& input) {
  const std::string_view text = input.content;
  while (input.pos < text.size() && is_blank(text[input.pos])) ++input.pos;
  if (input.pos == text.size()) {
    input.at_end = true;
    return false;
  }
  return true;
}

}  // namespace

bool read_word(ReminderInput& input, Word& word) {
  if (!skip_blanks(input)) return false;
  const std::string_view text = input.content;
  const std::size_t start = input.pos;
  while (input.pos < text.size() && !is_blank(text[input.pos])) ++input.pos;
  if (input.pos == text.size()) input.at_end = true;
  word = Word{std::string_view(text).substr(start, input.pos - start), start};
  return true;
}

bool read_number(ReminderInput& input, std::int16_t& target) {
  if (!skip_blanks(input)) return false;
  const DecimalScan scan = scan_decimal(input.content.view(), input.pos);
  input.pos = scan.end;
  // A sign or digits that run to the end have looked past the last character.
  if (input.pos == input.content.size()) input.at_end = true;
  if (scan.has_digits) target = scan.value;
  return scan.has_digits;
}

bool read_line_piece(ReminderInput& input, LinePiece& piece) {
  const std::string_view text = input.content;
  if (input.pos == text.size()) {
    input.at_end = true;
    return false;
  }
  const std::size_t start = input.pos;
  // A line of fewer bytes than the limit has fewer characters too: it is
  // taken whole, up to its line end, without walking its characters. (A
  // UTF-8 sequence never holds a CR or LF byte, so the walk below would end
  // at the same line end.)
  const std::size_t window = std::min(text.size() - start, static_cast<std::size_t>(LINE_PIECE_CHARS));
  const char* const first = text.data() + start;
  const void* const lf = std::memchr(first, '\n', window);
  const std::size_t lf_at = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - first) : window;
  const void* const cr = std::memchr(first, '\r', lf_at);
  const std::size_t end_at = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - first) : lf_at;
  if (end_at < window || (window < static_cast<std::size_t>(LINE_PIECE_CHARS) && start + window == text.size())) {
    piece.body = text.substr(start, end_at);
    piece.has_newline = end_at < window;
    input.pos = start + end_at + (piece.has_newline ? line_end_length(text, start + end_at) : 0);
    if (!piece.has_newline) input.at_end = true;
    return true;
  }
  int chars = 0;
  LinePiece read;
  std::size_t body_end = start;
  while (true) {
    if (chars == LINE_PIECE_CHARS) break;
    if (input.pos == text.size()) {
      input.at_end = true;
      break;
    }
    const std::size_t terminator = line_end_length(text, input.pos);
    if (terminator != 0) {
      body_end = input.pos;
      input.pos += terminator;
      read.has_newline = true;
      break;
    }
    input.pos += utf8_char_length(text, input.pos);
    body_end = input.pos;
    ++chars;
  }
  read.body = text.substr(start, body_end - start);
  piece = read;
  return true;
}

void skip_byte_order_mark(ReminderInput& input) {
  if (input.pos == 0 && input.content.starts_with(BYTE_ORDER_MARK)) input.pos = BYTE_ORDER_MARK.size();
}

void read_settings_numbers(ReminderInput& input, std::int16_t& hour_offset, std::int16_t& minute_offset) {
  skip_byte_order_mark(input);
  const bool both = read_number(input, hour_offset) && read_number(input, minute_offset);
  input.settings_cut_short = !both;
}

}  // namespace lunarcal
