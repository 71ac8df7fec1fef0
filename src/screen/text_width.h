// Characters of UTF-8 text: where one ends, and how many screen columns it
// takes (two for a wide East Asian character, one for any other).
#pragma once

#include <cstddef>
#include <string_view>

namespace lunarcal {

// The length in bytes of the character that starts at text[pos]: a lead byte
// with the continuation bytes it announces and that follow it, or 1 for a
// byte that starts no valid sequence. Preconditions: pos < text.size().
std::size_t utf8_char_length(std::string_view text, std::size_t pos);

// The code point of the character of `length` bytes at text[pos], or U+FFFD
// when those bytes are no valid UTF-8 sequence.
char32_t utf8_decode(std::string_view text, std::size_t pos, std::size_t length);

// Screen columns of a code point: 2 for wide East Asian characters, else 1.
int char_columns(char32_t code_point);

// Screen columns of a text; a newline counts one column, like any character.
int text_columns(std::string_view text);

// The UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace lunarcal
