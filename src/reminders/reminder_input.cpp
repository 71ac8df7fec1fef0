/*
 * Reads the head of a reminder file, moving the shared position past it.
 */
#include "reminders/reminder_input.h"

namespace lunarcal {

void skip_byte_order_mark(ReminderInput& input) {
  if (input.pos == 0 && input.content.starts_with(BYTE_ORDER_MARK)) input.pos = BYTE_ORDER_MARK.size();
}

void read_settings_numbers(ReminderInput& input, std::int16_t& hour_offset, std::int16_t& minute_offset) {
  skip_byte_order_mark(input);
  // With "8 d6", hour_offset becomes 8, minute_offset stays, and both is false.
  const bool both = read_number(input, hour_offset) && read_number(input, minute_offset);
  input.settings_cut_short = !both;
}

}  // namespace lunarcal
