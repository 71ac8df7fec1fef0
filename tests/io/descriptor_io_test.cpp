/*
 * Writes through write_all to a real file and reads the result back, then checks that a refused
 * write returns false with its cause in errno.
 */
#include "io/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/temp_directory.h"

namespace lunarcal {
namespace {

TEST(WriteAll, LargeAndEmptyWritesAndAFailure) {
  TempDirectory dir;
  const std::string large(3 << 20, 'x');  // more than a single write may take
  const int fd = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(write_all(fd, "head\n"));
  EXPECT_TRUE(write_all(fd, ""));
  EXPECT_TRUE(write_all(fd, large));
  close(fd);
  // EXPECT_EQ would print the megabytes on a failure.
  EXPECT_TRUE(read_file("out") == "head\n" + large);

  const int read_only = open("out", O_RDONLY);
  EXPECT_FALSE(write_all(read_only, "x"));
  // Checked before close, which may set errno itself.
  EXPECT_EQ(errno, EBADF);
  close(read_only);
}

}  // namespace
}  // namespace lunarcal
