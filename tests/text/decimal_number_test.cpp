/*
 * Checks how decimal text becomes a number, and where a scan of it stops.
 */
#include "text/decimal_number.h"

#include <gtest/gtest.h>

#include <string>

namespace lunarcal {
namespace {

TEST(DecimalValue, SignDigitsAndTheSixteenBitRange) {
  // Blanks before the number are skipped, but other text is not: "\t\n 3x" gives 3, while "x3"
  // gives 0.
  const std::pair<std::string, int> cases[] = {
      {"15", 15},          {"+7", 7},           {"-12", -12},       {"  42", 42},
      {"\t\n 3x", 3},      {"x3", 0},           {"", 0},            {"-", 0},
      {"32767", 32767},    {"32768", 32767},    {"-32768", -32768}, {"-32769", -32768},
      // Far more digits than any number holds: clamped, never wrapped.
      {"99999999999999999999999999", 32767},    {"-99999999999999999999999999", -32768},
      {"0000000000000000000000000000012", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(decimal_value(text), value) << text;
}

TEST(ScanDecimal, EndsAfterTheDigitsOrTheSign) {
  // The scan begins on the '-' at index 2 and the digits fill 3 to 5, so the end is 6, counted
  // from the start of the text.
  const DecimalScan digits = scan_decimal("ab-123cd", 2);
  EXPECT_EQ(digits.value, -123);
  EXPECT_EQ(digits.end, 6u);
  EXPECT_TRUE(digits.has_digits);
  // A lone sign is still passed over, so the end alone does not tell whether a number was found.
  const DecimalScan sign_only = scan_decimal("+x", 0);
  EXPECT_FALSE(sign_only.has_digits);
  EXPECT_EQ(sign_only.end, 1u);
  EXPECT_EQ(sign_only.value, 0);
  // No blanks are skipped here.
  EXPECT_FALSE(scan_decimal(" 5", 0).has_digits);
}

}  // namespace
}  // namespace lunarcal
