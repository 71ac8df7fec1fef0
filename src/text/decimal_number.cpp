/*
 * Reads a number after leading blanks; scan_decimal handles sign, digits and clamping.
 */
#include "text/decimal_number.h"

namespace lunarcal {

std::int16_t decimal_value(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return scan_decimal(text, pos).value;
}

}  // namespace lunarcal
