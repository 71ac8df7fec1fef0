// How many screen columns text takes: two for a wide East Asian character,
// none for a combining mark or a zero-width format character, one for any
// other.
#pragma once

#include <string>
#include <string_view>

namespace lunarcal {

// Screen columns of a code point: 2 for wide East Asian characters, 0 for
// zero-width ones, else 1.
int char_columns(char32_t code_point);

// A character that takes no column (a combining mark, a zero-width space or
// joiner, a byte-order mark).
bool is_zero_width(char32_t code_point);
// Of those, the marks that stand on the character before them.
bool is_combining_mark(char32_t code_point);

// Screen columns of a UTF-8 text; a newline counts one column, like any character.
int text_columns(std::string_view text);

// The longest start of `text` that takes at most `columns` screen columns;
// a character is never cut.
std::string_view cut_to_columns(std::string_view text, int columns);

// `text` with blanks behind it up to `columns` screen columns; a wider text
// as it is.
std::string padded_to_columns(std::string text, int columns);

}  // namespace lunarcal
