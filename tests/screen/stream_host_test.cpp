#include "screen/stream_host.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// Standard output and standard error both go to one file while a test runs.
class BothStreamsToAFile {
 public:
  explicit BothStreamsToAFile(const std::string& path)
      : saved_out_(dup(STDOUT_FILENO)), saved_err_(dup(STDERR_FILENO)) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~BothStreamsToAFile() {
    dup2(saved_out_, STDOUT_FILENO);
    dup2(saved_err_, STDERR_FILENO);
    close(saved_out_);
    close(saved_err_);
  }
  BothStreamsToAFile(const BothStreamsToAFile&) = delete;
  BothStreamsToAFile& operator=(const BothStreamsToAFile&) = delete;

 private:
  int saved_out_;
  int saved_err_;
};

// Small pieces are gathered, large ones go out whole: either way the bytes
// keep their order, also where standard error comes between them.
TEST(StreamHost, KeepsTheOrderOfSmallAndLargePieces) {
  const TempDirectory dir;
  const std::string large(200 << 10, 'L');
  const std::string medium(40 << 10, 'M');
  const std::string expected = "a\n" + large + "b\n" + "error 1\n" + medium + medium + "c\n" + "error 2\n" + "d\n";
  {
    const BothStreamsToAFile redirect("out");
    StreamHost host(false);
    host.write_stdout("a\n");
    host.write_stdout(large);
    host.write_stdout("b\n");
    host.write_stderr("error 1\n");
    host.write_stdout(medium);
    host.write_stdout(medium);
    host.write_stdout("c\n");
    host.write_stderr("error 2\n");
    host.write_stdout("d\n");
    EXPECT_EQ(host.stdout_error(), 0);
  }
  EXPECT_EQ(read_file("out"), expected);
}

}  // namespace
}  // namespace lunarcal
