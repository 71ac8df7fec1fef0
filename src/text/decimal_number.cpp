#include "text/decimal_number.h"

#include <limits>

namespace lunarcal {

DecimalScan scan_decimal(std::string_view text, std::size_t pos) {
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

std::int16_t decimal_value(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return scan_decimal(text, pos).value;
}

}  // namespace lunarcal
