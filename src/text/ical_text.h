// The text of an iCalendar file: escaped values and content lines folded at
// 75 octets, with CRLF line ends.
#pragma once

#include <string>
#include <string_view>

namespace lunarcal {

// Adds `text` as an iCalendar TEXT value: a backslash, semicolon and comma
// escaped, a line end written as \n, other control characters left out,
// and each byte that is no valid UTF-8 written as U+FFFD.
void append_ical_text(std::string& out, std::string_view text);

// Adds the content line `line` and CRLF, folded into lines of at most 75
// octets (a fold is CRLF and a blank) and never inside a UTF-8 character.
void append_content_line(std::string& out, std::string_view line);

// Ends the content line that was written to `out` from `start` on: folds it
// as append_content_line() does and adds CRLF.
void end_content_line(std::string& out, std::size_t start);

// The same for the content line text[0, length), where folded_line_room(length)
// bytes can be written: returns the length of the folded line and its CRLF.
std::size_t fold_content_line(char* text, std::size_t length);
std::size_t folded_line_room(std::size_t length);

}  // namespace lunarcal
