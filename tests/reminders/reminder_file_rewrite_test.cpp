#include "reminders/reminder_file_rewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"
#include "support/temp_directory.h"

namespace lunarcal {
namespace {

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
    return prune_reminder_file("calendar", "calendar.bak", content,
                               kept_ranges(content, expired_records(reading.selection.done)));
  }
};

TEST_F(PruneReminderFile, WritesTheBackupAndHidesTheNewFile) {
  write_file("calendar", before);
  chmod("calendar", 0600);
  EXPECT_EQ(prune(), std::nullopt);
  EXPECT_EQ(read_file("calendar"), after);
  EXPECT_EQ(read_file("calendar.bak"), before);
  EXPECT_EQ(directory_listing(), "calendar calendar.bak");
  struct stat info {};
  ASSERT_EQ(stat("calendar", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(stat("calendar.bak", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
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

}  // namespace
}  // namespace lunarcal
