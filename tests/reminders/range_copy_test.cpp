#include "reminders/range_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// The bytes of `ranges` of the file "source", as copy_ranges hands them on.
bool copied(const std::vector<ByteRange>& ranges, std::string& out) {
  const int fd = open("source", O_RDONLY);
  EXPECT_GE(fd, 0);
  const bool done = copy_ranges(fd, ranges, [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  close(fd);
  return done;
}

TEST(CopyRanges, ManyRangesAcrossTheBufferAndLongOnes) {
  TempDirectory dir;
  std::string content;
  for (int i = 0; content.size() < (3u << 20); ++i) content += "line " + std::to_string(i) + "\n";
  write_file("source", content);
  std::vector<ByteRange> ranges;
  std::string expected;
  // Every other seven bytes, then one range over more than a megabyte, then the end.
  FileOffset at = 0;
  for (; at + 7 < (1u << 20) + 500; at += 14) ranges.push_back({at, at + 7});
  ranges.push_back({at, at + (3u << 19)});
  ranges.push_back({static_cast<FileOffset>(content.size() - 3), static_cast<FileOffset>(content.size())});
  for (const ByteRange& range : ranges) expected += content.substr(range.begin, range.end - range.begin);
  std::string out;
  EXPECT_TRUE(copied(ranges, out));
  EXPECT_TRUE(out == expected);
  std::string none;
  EXPECT_TRUE(copied({}, none));
  EXPECT_EQ(none, "");
}

TEST(CopyRanges, AFileShorterThanItsRangesIsAFailure) {
  TempDirectory dir;
  write_file("source", "short\n");
  std::string out;
  EXPECT_FALSE(copied({{0, 3}, {4, 20}}, out));
  EXPECT_EQ(errno, ENODATA);
  // A writer that fails stops the copy.
  const int fd = open("source", O_RDONLY);
  EXPECT_FALSE(copy_ranges(fd, {{0, 2}}, [](std::string_view) { return false; }));
  close(fd);
}

}  // namespace
}  // namespace lunarcal
