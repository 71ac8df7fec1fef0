#include "io/file_contents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_directory.h"

namespace lunarcal {
namespace {

TEST(DiskFileReader, ReadsRegularFilesWhole) {
  TempDirectory dir;
  std::string big(200000, 'x');
  big[199999] = 'y';
  write_file("big", big);
  write_file("empty", "");
  const DiskFileReader disk;
  const LoadedFile loaded = disk.load("big");
  ASSERT_TRUE(loaded.contents);
  EXPECT_TRUE(loaded.contents->bytes == big);
  // A file of some megabytes goes into memory of its own.
  std::string larger(3 << 20, 'z');
  larger[0] = 'a';
  larger.back() = 'b';
  write_file("larger", larger);
  ASSERT_TRUE(disk.load("larger").contents);
  EXPECT_TRUE(disk.load("larger").contents->bytes == larger);
  // From a megabyte on a file is mapped, not read.
  EXPECT_TRUE(disk.load("larger").contents->bytes.maps_file());
  EXPECT_FALSE(loaded.contents->bytes.maps_file());
  // A file that is only read gets no stamp. One to be rewritten, written
  // just now, could be edited again within the same file time: its content
  // is fingerprinted, so that a later edit is told.
  EXPECT_FALSE(loaded.contents->stamp);
  EXPECT_FALSE(disk.load("larger").contents->stamp);
  for (const char* name : {"big", "larger"}) {
    const LoadedFile to_rewrite = disk.load_to_rewrite(name);
    ASSERT_TRUE(to_rewrite.contents && to_rewrite.contents->stamp) << name;
    EXPECT_TRUE(to_rewrite.contents->stamp->fingerprint) << name;
    EXPECT_TRUE(to_rewrite.contents->bytes == (std::string(name) == "big" ? big : larger)) << name;
  }
  struct stat info {};
  ASSERT_EQ(stat("big", &info), 0);
  EXPECT_EQ(loaded.contents->identity, (FileIdentity{info.st_dev, info.st_ino}));
  ASSERT_TRUE(disk.load("empty").contents);
  EXPECT_EQ(disk.load("empty").contents->bytes.size(), 0u);
}

TEST(DiskFileReader, RefusesWhatIsNoRegularFile) {
  TempDirectory dir;
  std::filesystem::create_directory("folder");
  // A named pipe without a writer: reading it would wait for ever.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const std::pair<const char*, int> cases[] = {{"missing", ENOENT}, {"folder", EISDIR}, {"pipe", EINVAL}};
  for (const auto& [name, error] : cases) {
    const LoadedFile loaded = DiskFileReader{}.load(name);
    EXPECT_FALSE(loaded.contents) << name;
    EXPECT_EQ(loaded.error, error) << name;
  }
}

TEST(FileHolds, TellsAnyChangeOfContent) {
  TempDirectory dir;
  write_file("f", "14 0\nM 1 0 x\n");
  EXPECT_EQ(file_holds("f", "14 0\nM 1 0 x\n"), true);
  EXPECT_EQ(file_holds("f", "14 0\nM 1 0 x\nmore"), false);  // the file is shorter
  EXPECT_EQ(file_holds("f", "14 0\nM 1 0"), false);          // longer
  EXPECT_EQ(file_holds("f", "14 0\nM 1 0 y\n"), false);      // as long, not the same
  EXPECT_EQ(file_holds("missing", ""), std::nullopt);
}

}  // namespace
}  // namespace lunarcal
