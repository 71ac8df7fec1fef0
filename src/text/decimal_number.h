// Decimal numbers as the reminder file and the command line write them: an
// optional sign, then digits up to the first other character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lunarcal {

struct DecimalScan {
  std::int16_t value = 0;    // clamped to the signed 16-bit range; 0 without digits
  std::size_t end = 0;       // position after the last digit, or after the sign without digits
  bool has_digits = false;
};

// Scans a number that starts at text[pos] (no blanks are skipped).
DecimalScan scan_decimal(std::string_view text, std::size_t pos);

// The number value of a text: leading blanks skipped, then a sign and digits.
std::int16_t decimal_value(std::string_view text);

// The blanks of the C locale: space, tab, newline, vertical tab, form feed and
// carriage return.
constexpr bool is_blank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace lunarcal
