#include "io/background_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "io/descriptor_io.h"
#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// Buffers handed over, with flushes among them and more of them than wait at
// once, land in the order they were handed over; the buffers given back are
// empty.
TEST(BackgroundWriter, WritesWhatItIsHandedInOrder) {
  TempDirectory dir;
  const int fd = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    BackgroundWriter writer(fd);
    std::string buffer;
    for (int i = 0; i < 40; ++i) {
      buffer.assign(static_cast<std::size_t>(1000 + i * 997), static_cast<char>('a' + i % 26));
      expected += buffer;
      buffer = writer.write(std::move(buffer));
      EXPECT_TRUE(buffer.empty()) << i;
      if (i % 7 == 0) writer.flush();
    }
    EXPECT_EQ(writer.finish(), 0);
    EXPECT_EQ(writer.finish(), 0);  // once finished, finished
  }
  { BackgroundWriter idle(fd); }  // handed nothing: its end waits for nothing
  close(fd);
  EXPECT_EQ(read_file("out"), expected);
}

// A write or a flush that fails is told at the end, and by error() once it
// has happened, since a later fsync might not say so.
TEST(BackgroundWriter, AFailureIsToldAtTheEnd) {
  TempDirectory dir;
  write_file("in", "old");
  const int read_only = open("in", O_RDONLY);
  ASSERT_GE(read_only, 0);
  {
    BackgroundWriter writer(read_only);
    writer.write("never written");
    writer.write("nor this");
    EXPECT_EQ(writer.finish(), EBADF);
    EXPECT_EQ(writer.error(), EBADF);
  }
  close(read_only);
  EXPECT_EQ(read_file("in"), "old");

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  BackgroundWriter writer(ends[1]);  // a pipe cannot be flushed to disk
  writer.write("to the pipe");
  writer.flush();
  EXPECT_EQ(writer.finish(), ESPIPE);
  std::string piped(32, '\0');
  piped.resize(static_cast<std::size_t>(read(ends[0], piped.data(), piped.size())));
  EXPECT_EQ(piped, "to the pipe");
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace lunarcal
