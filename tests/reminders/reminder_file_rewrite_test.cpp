#include "reminders/reminder_file_rewrite.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <filesystem>
#include <ctime>
#include <cstring>
#include <string>

#include "io/file_contents.h"

#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"
#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// Empty for a prune without a word to say, else its warnings.
std::optional<std::string> warnings_of(const PruneOutcome& outcome) {
  if (outcome.pruned && outcome.warnings.empty()) return std::nullopt;
  return outcome.warnings;
}

class PruneReminderFile : public ::testing::Test {
 protected:
  TempDirectory dir;
  const std::string before = "14 0\nd6 10 0 Pay the bill\nM 15 0 Rent\n";
  const std::string after = "14 0\nM 15 0 Rent\n";

  // Reads "calendar" for 15 June, then prunes what expired.
  std::optional<std::string> prune() { return prune_as_read(read_file("calendar")); }

  // Prunes "calendar" as if the reading had seen `content`.
  std::optional<std::string> prune_as_read(const std::string& content) {
    const ReminderFileReading reading = read_reminder_file(content, ReportDay{SolarDate{1995, 6, 15}, 0}, MemoryFileReader{});
    return warnings_of(prune_reminder_file("calendar", "calendar.bak", content,
                                           kept_ranges(content, expired_records(reading.selection.done))));
  }
};

TEST_F(PruneReminderFile, WritesTheBackupAndHidesTheNewFile) {
  write_file("calendar", before);
  chmod("calendar", 0640);  // neither what a new file starts with nor what the umask gives
  EXPECT_EQ(prune(), std::nullopt);
  EXPECT_EQ(read_file("calendar"), after);
  EXPECT_EQ(read_file("calendar.bak"), before);
  EXPECT_EQ(directory_listing(), "calendar calendar.bak");
  struct stat info {};
  ASSERT_EQ(stat("calendar", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ASSERT_EQ(stat("calendar.bak", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (!user_attributes_supported()) GTEST_SKIP() << "no user extended attributes here";
  EXPECT_EQ(dos_attribute("calendar"), "0x2");
  EXPECT_EQ(dos_attribute("calendar.bak"), "0x0");
}

TEST_F(PruneReminderFile, ASecondPruningReplacesTheBackup) {
  write_file("calendar", "14 0\nd6 1 0 first\nd6 12 0 second\nM 1 0 x\n");
  EXPECT_EQ(prune(), std::nullopt);
  const std::string middle = read_file("calendar");
  EXPECT_EQ(middle, "14 0\nM 1 0 x\n");
  write_file("calendar", "14 0\nd6 2 0 third\nM 1 0 x\n");
  EXPECT_EQ(prune(), std::nullopt);
  EXPECT_EQ(read_file("calendar.bak"), "14 0\nd6 2 0 third\nM 1 0 x\n");
  EXPECT_EQ(read_file("calendar"), "14 0\nM 1 0 x\n");
}

TEST_F(PruneReminderFile, ASymbolicLinkStaysALink) {
  std::filesystem::create_directory("real");
  write_file("real/reminders", before);
  std::filesystem::create_symlink("real/reminders", "calendar");
  EXPECT_EQ(prune(), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink("calendar"));
  EXPECT_EQ(read_file("real/reminders"), after);
  EXPECT_EQ(read_file("calendar.bak"), before);
  EXPECT_EQ(directory_listing("real"), "reminders");
}

TEST_F(PruneReminderFile, ABackupNameTakenByADirectoryKeepsTheOldFile) {
  write_file("calendar", before);
  std::filesystem::create_directory("calendar.bak");
  const std::optional<std::string> warning = prune();
  ASSERT_TRUE(warning);
  EXPECT_NE(warning->find("calendar.bak"), std::string::npos) << *warning;
  EXPECT_EQ(warning->back(), '\n');
  EXPECT_EQ(read_file("calendar"), before);
  EXPECT_EQ(directory_listing(), "calendar calendar.bak");
}

TEST_F(PruneReminderFile, AFileChangedDuringTheRunIsNotPruned) {
  const std::string edits[] = {
      before + "M 1 0 added while the box was up\n",  // longer
      before.substr(0, before.size() - 6),              // shortened
      "14 0\nd6 10 0 Pay the bill\nM 15 0 Sent\n",     // the same size
  };
  for (const std::string& edited : edits) {
    write_file("calendar", edited);
    const std::optional<std::string> warning = prune_as_read(before);
    ASSERT_TRUE(warning) << edited;
    EXPECT_EQ(*warning, "lunarcal: calendar changed during the run; not pruned\n");
    EXPECT_EQ(read_file("calendar"), edited);
    EXPECT_EQ(directory_listing(), "calendar");
  }
}


// A large reminder file is read as the file's own pages, which an edit made
// during the run changes as well: the stamp of the reading must tell it.
class PruneMappedReminderFile : public PruneReminderFile {
 protected:
  // A file of some megabytes, so that it is mapped: an expired record at
  // its head and many others behind it.
  std::string large_file() const {
    std::string content = "14 0\nd6 10 0 Pay the bill\n";
    while (content.size() < 3 * FileBytes::MAPPED_FROM_BYTES) content += "M 15 0 Rent, and more rent to pay\n";
    return content;
  }

  // Sets the file's times an hour back, as for a file edited long before the run.
  static void age(const std::string& path) {
    const timespec hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), hour_ago, 0), 0);
  }

  // Reads "calendar" from disk for 15 June; `meanwhile` runs before the
  // pruning, as an edit while the box waits.
  template <typename Meanwhile>
  std::optional<std::string> read_then_prune(Meanwhile meanwhile) {
    std::optional<FileContents> file = DiskFileReader{}.load_to_rewrite("calendar").contents;
    EXPECT_TRUE(file && file->stamp);
    const std::optional<FileStamp> stamp = file->stamp;
    const ReminderFileReading reading =
        read_reminder_file(std::move(file->bytes), ReportDay{SolarDate{1995, 6, 15}, 0}, MemoryFileReader{});
    meanwhile();
    const std::string_view content = reading.input.content;
    return warnings_of(prune_reminder_file("calendar", "calendar.bak", content,
                                           kept_ranges(content, expired_records(reading.selection.done)), stamp));
  }

  // Writes `bytes` over the file at `offset`, as an editor that saves in place.
  static void write_in_place(std::size_t offset, std::string_view bytes) {
    const int fd = open("calendar", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }
};

TEST_F(PruneMappedReminderFile, AnOldUnchangedFileIsPrunedByItsStamp) {
  const std::string content = large_file();
  write_file("calendar", content);
  age("calendar");
  EXPECT_EQ(read_then_prune([] {}), std::nullopt);
  EXPECT_TRUE(read_file("calendar.bak") == content);
  EXPECT_TRUE(read_file("calendar") == "14 0\n" + content.substr(std::string("14 0\nd6 10 0 Pay the bill\n").size()));
}

TEST_F(PruneMappedReminderFile, AnEditInPlaceDuringTheRunIsNeverPruned) {
  const std::string content = large_file();
  struct Case {
    const char* name;
    bool aged;        // the file was last edited long before the run
    bool keep_times;  // the editor puts the modification time back
  };
  const Case cases[] = {{"fresh file", false, false}, {"old file", true, false}, {"old file, times put back", true, true}};
  for (const Case& c : cases) {
    write_file("calendar", content);
    if (c.aged) age("calendar");
    struct stat before_edit {};
    ASSERT_EQ(stat("calendar", &before_edit), 0);
    const std::optional<std::string> warning = read_then_prune([&] {
      write_in_place(content.size() / 2, "Sent");  // the same size: the mapping shows the edit too
      if (c.keep_times) {
        const timespec times[2] = {before_edit.st_atim, before_edit.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, "calendar", times, 0), 0);
      }
    });
    ASSERT_TRUE(warning) << c.name;
    EXPECT_EQ(*warning, "lunarcal: calendar changed during the run; not pruned\n") << c.name;
    const std::string now = read_file("calendar");
    EXPECT_EQ(now.size(), content.size()) << c.name;
    EXPECT_EQ(now.substr(content.size() / 2, 4), "Sent") << c.name;
    EXPECT_EQ(directory_listing(), "calendar") << c.name;
  }
}

// On tmpfs an edit through a shared mapping leaves the file's times as they
// were: the content must tell it.
TEST(PruneOnTmpfs, AnEditThroughASharedMappingIsNeverPruned) {
  struct statfs shm {};
  if (statfs("/dev/shm", &shm) != 0 || shm.f_type != TMPFS_MAGIC) GTEST_SKIP() << "no tmpfs at /dev/shm";
  TempDirectory dir("/dev/shm");
  std::string content = "14 0\nd6 10 0 Pay the bill\n";
  while (content.size() < 3 * FileBytes::MAPPED_FROM_BYTES) content += "M 15 0 Rent, and more rent to pay\n";
  write_file("calendar", content);
  const timespec hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "calendar", hour_ago, 0), 0);
  std::optional<FileContents> file = DiskFileReader{}.load_to_rewrite("calendar").contents;
  ASSERT_TRUE(file && file->stamp);
  const std::optional<FileStamp> stamp = file->stamp;
  const ReminderFileReading reading =
      read_reminder_file(std::move(file->bytes), ReportDay{SolarDate{1995, 6, 15}, 0}, MemoryFileReader{});
  // The edit while the box waits, through a mapping of another program.
  const int fd = open("calendar", O_RDWR);
  ASSERT_GE(fd, 0);
  void* mapped = mmap(nullptr, content.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  std::memcpy(static_cast<char*>(mapped) + content.size() / 2, "Sent", 4);
  munmap(mapped, content.size());
  close(fd);
  const std::string_view read = reading.input.content;
  const PruneOutcome outcome = prune_reminder_file("calendar", "calendar.bak", read,
                                                   kept_ranges(read, expired_records(reading.selection.done)), stamp);
  EXPECT_FALSE(outcome.pruned);
  EXPECT_EQ(outcome.warnings, "lunarcal: calendar changed during the run; not pruned\n");
  EXPECT_EQ(read_file("calendar").substr(content.size() / 2, 4), "Sent");
  EXPECT_EQ(directory_listing(), "calendar");
}

}  // namespace
}  // namespace lunarcal
