/*
 * Formats numbers and text, either through printf's own formatter or, for speed, from the
 * TWO_DIGITS table. The append functions grow a string: small values are copied from the table,
 * and the rest go through append_aligned() and to_chars. The put_any functions write at a caller's
 * cursor instead, the padded one by way of a temporary string.
 */
#include "text/format_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "text/put_text.h"

namespace lunarcal {

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up the list it reads, so it gets a copy and `args` stays unread for
  // the writing pass.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The extra byte is the string's own terminator, which vsnprintf overwrites with a null. A
  // failed or empty format gives an empty string.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

namespace {

void append_aligned(std::string& out, int value, int width, char fill) {
  if (value >= 0 && value < 100 && width <= 2) {  // days and months, the most of these
    const std::size_t length = value < 10 ? 1 : 2;
    if (width == 2 && length == 1) out += fill;
    // For 7 this starts at entry 14 + 2 - 1 = 15, the second digit of "07".
    out.append(&TWO_DIGITS[static_cast<std::size_t>(2 * value) + 2 - length], length);
    return;
  }
  char digits[16];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int length = static_cast<int>(end - digits);
  if (length < width) out.append(static_cast<std::size_t>(width - length), fill);
  out.append(digits, static_cast<std::size_t>(length));
}

}  // namespace

void append_right_aligned(std::string& out, int value, int width) { append_aligned(out, value, width, ' '); }

void append_zero_padded(std::string& out, int value, int width) {
  // Dates take most of these: up to four digits, as two pairs, the last
  // `length` of them written at once.
  if (value >= 0 && value < 10000 && width >= 1 && width <= 4) {
    // The width is a minimum: 7 in width 3 gives "007", but 1234 in width 2 keeps its four digits.
    const int length = std::max(width, value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1);
    char digits[4];
    put_two_digits(digits, value / 100);
    put_two_digits(digits + 2, value % 100);
    out.append(digits + 4 - length, static_cast<std::size_t>(length));
    return;
  }
  append_aligned(out, value, width, '0');
}

void put_any_zero_padded(char*& at, int value, int width) {
  std::string text;
  append_zero_padded(text, value, width);
  put(at, text);
}

void put_any_date(char*& at, int year, int month, int day, bool dashes) {
  put_zero_padded(at, year, 4);
  if (dashes) *at++ = '-';
  put_zero_padded(at, month, 2);
  if (dashes) *at++ = '-';
  put_zero_padded(at, day, 2);
}

}  // namespace lunarcal
