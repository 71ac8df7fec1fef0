// printf-style formatting into a string.
#pragma once

#include <string>

namespace lunarcal {

[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

// Appends `value` in decimal, right-aligned in `width` columns as printf's
// "%*d" puts it: without the cost of a format, for lists of many numbers.
void append_right_aligned(std::string& out, int value, int width);

// The same with leading zeros, as "%0*d" puts a value that is not negative.
void append_zero_padded(std::string& out, int value, int width);

}  // namespace lunarcal
