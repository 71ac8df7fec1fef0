// Decimal numbers as the reminder file and the command line write them: an
// optional sign, then digits up to the first other character.
#pragma once

#include "text/line_ends.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace lunarcal {

struct DecimalScan {
  std::int16_t value = 0;    // clamped to the signed 16-bit range; 0 without digits
  std::size_t end = 0;       // position after the last digit, or after the sign without digits
  bool has_digits = false;
};

// Scans a number that starts at text[pos] (no blanks are skipped). Inline:
// the reading of the reminder file scans two numbers a record.
inline DecimalScan scan_decimal(std::string_view text, std::size_t pos) {
  DecimalScan scan;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  constexpr long LIMIT = 1L << 16;  // past any 16-bit value: stop growing
  long magnitude = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    scan.has_digits = true;
    if (magnitude < LIMIT) magnitude = magnitude * 10 + (text[pos] - '0');
    ++pos;
  }
  const long value = negative ? -magnitude : magnitude;
  constexpr long LOW = std::numeric_limits<std::int16_t>::min();
  constexpr long HIGH = std::numeric_limits<std::int16_t>::max();
  scan.value = static_cast<std::int16_t>(value < LOW ? LOW : value > HIGH ? HIGH : value);
  scan.end = pos;
  return scan;
}

// The number value of a text: leading blanks skipped, then a sign and digits.
inline std::int16_t decimal_value(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return scan_decimal(text, pos).value;
}

// Whether `word` is digits and nothing else: "2027", not "+3" or "12/28".
constexpr bool is_digits(std::string_view word) {
  if (word.empty()) return false;
  for (const char ch : word)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// The value of a word that is a number and nothing else (a sign, then
// digits); empty for any other word.
inline std::optional<std::int16_t> word_number(std::string_view word) {
  const DecimalScan scan = scan_decimal(word, 0);
  if (!scan.has_digits || scan.end != word.size()) return std::nullopt;
  return scan.value;
}

}  // namespace lunarcal
