#include "io/file_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "support/temp_directory.h"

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

// Only the pages of a mapped file are given back: those of memory read into
// hold the only copy of the content.
TEST(FileBytes, GivesBackThePagesOfAMappedFileOnly) {
  TempDirectory dir;
  const std::string content((3 << 20) + 5, 'r');
  FileBytes read;
  fill(read, content);  // past a megabyte: memory of its own
  read.release_all();
  EXPECT_EQ(read.view(), content);
  write_file("large", content);
  std::optional<FileBytes> mapped = mapped_file("large", content.size());
  ASSERT_TRUE(mapped);
  EXPECT_TRUE(mapped->maps_file());
  EXPECT_FALSE(read.maps_file());
  mapped->release_all();
  EXPECT_EQ(mapped->view(), content);  // read again from the file
}

// The pages ahead of the reading are mapped as it gives back those behind:
// over a file that is whole they read as the file, and over one cut short
// meanwhile the mapping ahead raises nothing, and the reading still finds
// zeros where the bytes are gone and says so.
TEST(FileBytes, PagesMappedAheadOfTheReadingAreTheFiles) {
  TempDirectory dir;
  std::string content(8 << 20, 'a');
  for (std::size_t i = 0; i < content.size(); i += 4096) content[i] = static_cast<char>('a' + i / 4096 % 26);
  write_file("whole", content);
  write_file("cut", content);
  std::optional<FileBytes> whole = mapped_file("whole", content.size());
  std::optional<FileBytes> cut = mapped_file("cut", content.size());
  ASSERT_TRUE(whole && cut);
  for (const std::size_t pos : {std::size_t{3} << 20, std::size_t{5} << 20, content.size() - 1}) whole->release_behind(pos);
  EXPECT_EQ(whole->view(), content);
  EXPECT_FALSE(whole->lost_bytes());

  ASSERT_EQ(truncate("cut", 1 << 20), 0);
  cut->release_behind(3 << 20);  // maps ahead over bytes that are gone
  const volatile char* const bytes = cut->data();
  EXPECT_EQ(bytes[100], content[100]);
  EXPECT_EQ(bytes[(4 << 20) + 1], '\0');
  EXPECT_TRUE(cut->lost_bytes());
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

// Another program shortens a large file while it is mapped: the pages it no
// longer has read as zeros, where they would have ended the run with SIGBUS,
// and the bytes tell that they were not all the file's.
TEST(FileBytes, AMappedFileShortenedWhileReadReadsZerosAndTellsSo) {
  TempDirectory dir;
  const std::string content((2 << 20) + 100, 'x');
  write_file("large", content);
  write_file("other", content);
  std::optional<FileBytes> mapped = mapped_file("large", content.size());
  std::optional<FileBytes> other = mapped_file("other", content.size());
  ASSERT_TRUE(mapped && other);
  EXPECT_FALSE(mapped->lost_bytes());
  ASSERT_EQ(truncate("large", 100), 0);
  const volatile char* const bytes = mapped->data();
  EXPECT_EQ(bytes[50], 'x');
  EXPECT_EQ(bytes[(1 << 20) + 3], '\0');
  EXPECT_EQ(bytes[content.size() - 1], '\0');
  EXPECT_TRUE(mapped->lost_bytes());
  EXPECT_FALSE(other->lost_bytes());
  EXPECT_EQ(other->view(), content);
  // Both mappings are watched.
  ASSERT_EQ(truncate("other", 100), 0);
  EXPECT_EQ(static_cast<const volatile char*>(other->data())[content.size() - 1], '\0');
  EXPECT_TRUE(other->lost_bytes());

  // A copy of it keeps the mark; a mapping made afterwards starts without one.
  FileBytes moved(std::move(*mapped));
  EXPECT_TRUE(moved.lost_bytes());
  moved.reserve(moved.size() + 1);
  EXPECT_TRUE(moved.lost_bytes());
  mapped.reset();
  std::optional<FileBytes> fresh = mapped_file("other", content.size());
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->lost_bytes());
}

}  // namespace
}  // namespace lunarcal
