#include "text/format_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "text/put_text.h"

namespace lunarcal {
namespace {

// The numbers of dates and lists as printf's "%0*d" and "%*d" put them.
TEST(FormatText, NumbersAsPrintfPutsThem) {
  for (const int value : {0, 7, 10, 99, 100, 999, 1000, 2027, 9999, 10000, 123456, -5, -2027}) {
    for (int width = 0; width <= 6; ++width) {
      char expected[32];
      std::string padded = "x", aligned = "x";
      append_zero_padded(padded, value, width);
      append_right_aligned(aligned, value, width);
      std::snprintf(expected, sizeof expected, "x%0*d", width, value);
      if (value >= 0) {  // zeros pad what is not negative
        EXPECT_EQ(padded, expected) << value << " " << width;
      }
      std::snprintf(expected, sizeof expected, "x%*d", width, value);
      EXPECT_EQ(aligned, expected) << value << " " << width;
    }
  }
  EXPECT_EQ(format_text("%s %04d", "day", 7), "day 0007");
}

// Numbers and dates put in room made for them, as printf and the appends
// put them, and no byte past the room that they are said to take.
TEST(FormatText, PutNumbersAndDatesAsPrintfPutsThem) {
  const auto put_into = [](auto put_it, std::size_t room) {
    std::string room_and_guard(room + 1, '#');
    char* at = room_and_guard.data();
    put_it(at);
    EXPECT_EQ(room_and_guard.back(), '#');
    return std::string(room_and_guard.data(), at);
  };
  for (const long long value : {0LL, 9LL, 10LL, 99LL, 100LL, 4294967295LL, -1LL, -10LL, -99LL, LLONG_MIN, LLONG_MAX}) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%lld", value);
    EXPECT_EQ(put_into([value](char*& at) { put_decimal(at, value); }, DECIMAL_ROOM), expected);
  }
  for (const int value : {0, 7, 10, 99, 100, 999, 1000, 9999, 10000, 123456, -5, INT_MIN}) {
    for (int width = 0; width <= 6; ++width) {
      std::string expected;
      append_zero_padded(expected, value, width);
      EXPECT_EQ(put_into([&](char*& at) { put_zero_padded(at, value, width); }, std::max(ZERO_PADDED_ROOM, std::size_t(width))),
                expected)
          << value << " " << width;
    }
  }
  struct Date {
    int year, month, day;
  };
  for (const Date d : {Date{1995, 6, 15}, Date{0, 1, 1}, Date{9999, 12, 31}, Date{10000, 1, 2}, Date{-1, 1, 1},
                       Date{2027, 0, 99}, Date{2027, 100, 1}, Date{2027, 1, -3}, Date{INT_MIN, INT_MIN, INT_MIN}}) {
    for (const bool dashes : {false, true}) {
      // A negative number is padded as append_zero_padded() pads it.
      std::string expected;
      append_zero_padded(expected, d.year, 4);
      if (dashes) expected += '-';
      append_zero_padded(expected, d.month, 2);
      if (dashes) expected += '-';
      append_zero_padded(expected, d.day, 2);
      EXPECT_EQ(put_into([&](char*& at) { put_date(at, d.year, d.month, d.day, dashes); }, DATE_ROOM), expected)
          << d.year << " " << d.month << " " << d.day;
    }
  }
}

}  // namespace
}  // namespace lunarcal
