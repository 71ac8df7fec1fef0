#include "io/background_flush.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "io/descriptor_io.h"
#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// Flushes asked for while the file is written, and none asked for at all,
// finish without an error and leave the file as written.
TEST(BackgroundFlush, FlushesAFileWhileItIsWritten) {
  TempDirectory dir;
  const int fd = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string piece(64 << 10, 'f');
  {
    BackgroundFlush flush(fd);
    for (int i = 0; i < 16; ++i) {
      ASSERT_TRUE(write_all(fd, piece));
      flush.request();
    }
    EXPECT_EQ(flush.finish(), 0);
    EXPECT_EQ(flush.finish(), 0);  // once finished, finished
  }
  { BackgroundFlush idle(fd); }  // never asked: its end does not wait for a request
  close(fd);
  EXPECT_EQ(read_file("out").size(), 16 * piece.size());
}

// A flush that fails is told by finish(), since a later fsync might not say so.
TEST(BackgroundFlush, AFailedFlushIsToldAtTheEnd) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  BackgroundFlush flush(ends[1]);  // a pipe cannot be flushed to disk
  flush.request();
  EXPECT_EQ(flush.finish(), EINVAL);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace lunarcal
