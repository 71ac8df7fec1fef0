#include "io/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace lunarcal {
namespace {

TEST(WriteAll, ManyPiecesInBatchesEmptyOnesAmongThem) {
  TempDirectory dir;
  std::vector<std::string> texts;
  for (int i = 0; i < 2500; ++i) texts.push_back(i % 7 == 0 ? "" : "piece " + std::to_string(i) + "\n");
  texts.push_back(std::string(1 << 20, 'x'));  // one larger than a single write may take
  std::vector<std::string_view> pieces(texts.begin(), texts.end());
  std::string expected;
  for (const std::string& text : texts) expected += text;

  const int fd = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(write_all(fd, pieces));
  EXPECT_TRUE(write_all(fd, std::vector<std::string_view>{}));
  close(fd);
  EXPECT_TRUE(read_file("out") == expected);

  const int read_only = open("out", O_RDONLY);
  EXPECT_FALSE(write_all(read_only, pieces));
  EXPECT_EQ(errno, EBADF);
  close(read_only);
}

}  // namespace
}  // namespace lunarcal
