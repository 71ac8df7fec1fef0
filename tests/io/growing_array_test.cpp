#include "io/growing_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace lunarcal {
namespace {

struct Value {
  std::uint32_t number = 0;
  std::uint16_t tag = 0;
  bool flag = false;
  friend bool operator==(const Value&, const Value&) = default;
};

Value value_number(std::uint32_t i) { return Value{i * 7 + 1, static_cast<std::uint16_t>(i % 3), i % 2 == 0}; }

// Grown through many reallocations, the values stay as they were added;
// a copy is one of its own, and a value changed in one is not in the other.
TEST(GrowingArray, KeepsEveryValueAsItGrowsAndCopies) {
  constexpr std::uint32_t COUNT = 200000;
  GrowingArray<Value> values;
  for (std::uint32_t i = 0; i < COUNT; ++i) values.push_back(value_number(i));
  ASSERT_EQ(values.size(), COUNT);
  for (std::uint32_t i = 0; i < COUNT; ++i) ASSERT_EQ(values[i], value_number(i)) << i;

  GrowingArray<Value> copy = values;
  EXPECT_EQ(copy, values);
  copy[COUNT - 1].flag = !copy[COUNT - 1].flag;
  EXPECT_NE(copy, values);
  EXPECT_EQ(GrowingArray<Value>(values.begin(), values.begin() + 3),
            (GrowingArray<Value>{value_number(0), value_number(1), value_number(2)}));

  GrowingArray<Value> moved = std::move(copy);
  EXPECT_EQ(moved.size(), COUNT);
  moved = values;
  EXPECT_EQ(moved, values);
  moved.push_back(value_number(COUNT));
  EXPECT_EQ(moved.size(), COUNT + 1);
  EXPECT_EQ(values.size(), COUNT);
}

}  // namespace
}  // namespace lunarcal
