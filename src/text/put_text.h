// Text put through a pointer into room made for it at once: for output of
// many short pieces, where each append to a string would be a call.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "text/format_text.h"

namespace lunarcal {

inline void put(char*& at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  at += text.size();
}

// The most bytes that put_decimal() writes.
inline constexpr std::size_t DECIMAL_ROOM = 20;

// `value` in decimal, as printf's "%lld" puts it.
inline void put_decimal(char*& at, long long value) {
  if (value >= 0 && value < 10) {
    *at++ = static_cast<char>('0' + value);
  } else if (value >= 10 && value < 100) {
    put_two_digits(at, static_cast<int>(value));
    at += 2;
  } else {
    at = std::to_chars(at, at + DECIMAL_ROOM, value).ptr;
  }
}

// The most bytes that put_zero_padded() writes, for a width up to that.
inline constexpr std::size_t ZERO_PADDED_ROOM = 11;

// put_zero_padded() for other numbers and widths.
void put_any_zero_padded(char*& at, int value, int width);

// `value` with leading zeros to `width` digits, as append_zero_padded()
// adds it; width at most 4, as dates take.
inline void put_zero_padded(char*& at, int value, int width) {
  if (value < 0 || value >= 10000 || width < 1 || width > 4) [[unlikely]]
    return put_any_zero_padded(at, value, width);
  const int length = std::max(width, value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1);
  char digits[4];
  put_two_digits(digits, value / 100);
  put_two_digits(digits + 2, value % 100);
  std::memcpy(at, digits + 4 - length, static_cast<std::size_t>(length));
  at += length;
}

// The most bytes that put_date() writes.
inline constexpr std::size_t DATE_ROOM = 36;

// put_date() for numbers outside the dates of the calendar, out of line.
void put_any_date(char*& at, int year, int month, int day, bool dashes);

// A date as YYYYMMDD, or as YYYY-MM-DD where `dashes`, each number with
// leading zeros as "%04d" and "%02d" put it.
inline void put_date(char*& at, int year, int month, int day, bool dashes) {
  if (year < 0 || year > 9999 || month < 0 || month >= 100 || day < 0 || day >= 100) [[unlikely]]
    return put_any_date(at, year, month, day, dashes);
  put_two_digits(at, year / 100);
  put_two_digits(at + 2, year % 100);
  at += 4;
  if (dashes) *at++ = '-';
  put_two_digits(at, month);
  at += 2;
  if (dashes) *at++ = '-';
  put_two_digits(at, day);
  at += 2;
}

}  // namespace lunarcal
