#include "reminders/one_time_records.h"

#include <gtest/gtest.h>

#include <utility>

namespace lunarcal {
namespace {

OneTimeRecord record_number(std::uint32_t i) {
  return OneTimeRecord{RecordSpan{i, i + 7, i + 1}, static_cast<std::uint16_t>(i % 3), i % 2 == 0, i % 5 == 0};
}

// Grown through many reallocations, the records stay as they were added;
// a copy is a copy of its own, and a record changed in one is not in the other.
TEST(OneTimeRecords, KeepEveryRecordAsTheyGrowAndCopy) {
  constexpr std::uint32_t COUNT = 200000;
  OneTimeRecords records;
  for (std::uint32_t i = 0; i < COUNT; ++i) records.push_back(record_number(i));
  ASSERT_EQ(records.size(), COUNT);
  for (std::uint32_t i = 0; i < COUNT; ++i) ASSERT_EQ(records[i], record_number(i)) << i;

  OneTimeRecords copy = records;
  EXPECT_EQ(copy, records);
  copy[COUNT - 1].needed = !copy[COUNT - 1].needed;
  EXPECT_NE(copy, records);
  EXPECT_EQ(OneTimeRecords(records.begin(), records.begin() + 10),
            (OneTimeRecords{record_number(0), record_number(1), record_number(2), record_number(3), record_number(4),
                            record_number(5), record_number(6), record_number(7), record_number(8), record_number(9)}));

  OneTimeRecords moved = std::move(copy);
  EXPECT_EQ(moved.size(), COUNT);
  moved = records;
  EXPECT_EQ(moved, records);
  moved.push_back(record_number(COUNT));
  EXPECT_EQ(moved.size(), COUNT + 1);
  EXPECT_EQ(records.size(), COUNT);
}

}  // namespace
}  // namespace lunarcal
