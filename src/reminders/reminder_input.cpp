#include "reminders/reminder_input.h"

namespace lunarcal {

bool read_long_line_piece(ReminderInput& input, LinePiece& piece) {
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

void skip_byte_order_mark(ReminderInput& input) {
  if (input.pos == 0 && input.content.starts_with(BYTE_ORDER_MARK)) input.pos = BYTE_ORDER_MARK.size();
}

void read_settings_numbers(ReminderInput& input, std::int16_t& hour_offset, std::int16_t& minute_offset) {
  skip_byte_order_mark(input);
  const bool both = read_number(input, hour_offset) && read_number(input, minute_offset);
  input.settings_cut_short = !both;
}

}  // namespace lunarcal
