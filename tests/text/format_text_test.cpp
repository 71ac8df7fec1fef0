#include "text/format_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace
}  // namespace lunarcal
