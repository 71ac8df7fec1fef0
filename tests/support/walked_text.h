// What text made safe to show must be, worked out one character at a time.
#pragma once

#include <string>
#include <string_view>

namespace lunarcal {

// `text` with each control character (C0, DEL, C1), each character that
// moves the text after it, and each byte that is no valid UTF-8 shown as
// '?', and a tab as a blank: the rule walked a character at a time.
std::string shown_by_character(std::string_view text);

}  // namespace lunarcal
