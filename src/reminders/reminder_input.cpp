#include "reminders/reminder_input.h"

#include <algorithm>

#include "text/utf8.h"

namespace lunarcal {

bool read_long_line_piece(ReminderInput& input, LinePiece& piece) {
  const std::string_view text = input.content;
  if (input.pos == text.size()) {
    input.at_end = true;
    return false;
  }
  const std::size_t start = input.pos;
  // The line end, looked for as far as a piece of the most characters could
  // reach: four bytes each.
  const std::size_t reach = std::min(text.size() - start, static_cast<std::size_t>(4 * LINE_PIECE_CHARS));
  const LineScan scan = scan_line(text, start, reach);
  const std::size_t line = scan.length;
  const bool line_ends = scan.line_ends;

  // A line of fewer bytes or plain characters than the limit is taken whole.
  // Else its characters are walked: a UTF-8 sequence never holds a CR or LF
  // byte, so none runs past the line end.
  const bool short_line = line < static_cast<std::size_t>(LINE_PIECE_CHARS) ||
                          (scan.characters >= 0 && scan.characters < LINE_PIECE_CHARS);
  if (!short_line) {
    std::size_t pos = start;
    int chars = 0;
    while (chars < LINE_PIECE_CHARS && pos < start + line) {
      pos += utf8_char_length(text, pos);
      ++chars;
    }
    if (chars == LINE_PIECE_CHARS) {  // cut: the rest of the line is read on from here
      piece = LinePiece{text.substr(start, pos - start), false};
      input.pos = pos;
      return true;
    }
  }
  piece = LinePiece{std::string_view(text.data() + start, line), line_ends};
  if (line_ends) {
    input.pos = start + line + line_end_length(text, start + line);
  } else {  // the last line, without a line end
    input.pos = text.size();
    input.at_end = true;
  }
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
