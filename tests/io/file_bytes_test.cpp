#include "io/file_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace lunarcal {
namespace {

// Fills the room of `bytes` with `text`.
void fill(FileBytes& bytes, std::string_view text) {
  bytes.reserve(bytes.size() + text.size());
  std::memcpy(bytes.room(), text.data(), text.size());
  bytes.add_to_size(text.size());
}

TEST(FileBytes, KeepsItsContentWhileItGrowsFromTheHeapIntoAMappingAndMoves) {
  FileBytes bytes("head ");
  EXPECT_EQ(bytes.view(), "head ");
  const std::string large((2 << 20) + 17, 'm');
  fill(bytes, large);  // past a megabyte: a mapping
  fill(bytes, "tail");
  ASSERT_EQ(bytes.size(), 5 + large.size() + 4);
  EXPECT_TRUE(bytes.view().starts_with("head mmm"));
  EXPECT_TRUE(bytes.view().ends_with("mmmtail"));

  FileBytes moved(std::move(bytes));
  EXPECT_EQ(bytes.size(), 0u);
  EXPECT_TRUE(moved.view().ends_with("mmmtail"));
  FileBytes small("small");
  small = std::move(moved);
  EXPECT_EQ(small.size(), 5 + large.size() + 4);
  small = FileBytes("again");
  EXPECT_EQ(small.view(), "again");
}

TEST(FileBytes, EmptyUntilFilled) {
  FileBytes bytes;
  EXPECT_EQ(bytes.size(), 0u);
  EXPECT_EQ(bytes.view(), "");
  bytes.reserve(100);
  EXPECT_GE(bytes.capacity(), 100u);
  EXPECT_EQ(bytes.size(), 0u);
  EXPECT_EQ(FileBytes("").size(), 0u);
}

}  // namespace
}  // namespace lunarcal
