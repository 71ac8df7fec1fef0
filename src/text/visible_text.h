// Text from a reminder file or a file name made safe to show: no byte of it
// may reach a terminal as a command.
#pragma once

#include <string>
#include <string_view>

namespace lunarcal {

// Whether every byte of `text` is printable ASCII, 0x20 to 0x7E: such a text
// shows as it is, a column a byte.
bool is_printable_ascii(std::string_view text);

// `text` with each control character (C0, DEL, C1) and each byte that is no
// valid UTF-8 shown as '?', and a tab as a blank.
std::string visible_text(std::string_view text);
// The same, added to the end of `out`.
void append_visible_text(std::string& out, std::string_view text);

}  // namespace lunarcal
