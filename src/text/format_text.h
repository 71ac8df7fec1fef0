// printf-style formatting into a string.
#pragma once

#include <array>
#include <cstring>
#include <string>

namespace lunarcal {

[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

// Appends `value` in decimal, right-aligned in `width` columns as printf's
// "%*d" puts it: without the cost of a format, for lists of many numbers.
void append_right_aligned(std::string& out, int value, int width);

// The same with leading zeros, as "%0*d" puts a value that is not negative.
void append_zero_padded(std::string& out, int value, int width);

// The two digits of each number below 100, one after the other.
inline constexpr std::array<char, 200> TWO_DIGITS = [] {
  std::array<char, 200> digits{};
  for (int i = 0; i < 100; ++i) {
    digits[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    digits[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return digits;
}();

// Writes the two digits of 0 <= value < 100 at `to`.
inline void put_two_digits(char* to, int value) { std::memcpy(to, &TWO_DIGITS[static_cast<std::size_t>(2 * value)], 2); }

}  // namespace lunarcal
