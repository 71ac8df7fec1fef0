#include "reminders/reminder_file_rewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// The reminder file content after a run on `month`/`day` pruned it.
std::string pruned(const std::string& content, int month, int day) {
  ReminderInput input{content};
  std::int16_t hour = 0, minute = 0;
  read_settings_numbers(input, hour, minute);
  const ReminderSelection s = read_reminders(input, FileIdentity{}, static_cast<std::int16_t>(month),
                                             static_cast<std::int16_t>(day), 0);
  return pruned_content(content, s.done.expired_records);
}

struct PruneCase {
  const char* name;
  std::string before;
  std::string after;
};

TEST(PrunedContent, DropsExactlyTheExpiredRecords) {
  const PruneCase cases[] = {
      {"one expired record", "14 0\n6 17 3 Birthday\nd6 10 0 Pay the bill\nM 15 0 Rent\n",
       "14 0\n6 17 3 Birthday\nM 15 0 Rent\n"},
      {"other month and days to come stay", "14 0\nd5 1 0 a\nd6 15 0 b\nd6 20 0 c\nd6 1 0 gone\n",
       "14 0\nd5 1 0 a\nd6 15 0 b\nd6 20 0 c\n"},
      {"a blank line behind an expired record stays", "14 0\nd6 1 0 a\n\nd6 2 0 b\nd6 30 0 c\n",
       "14 0\n\nd6 30 0 c\n"},
      {"comments, ignored lines and other records stay",
       "14 0\n- d6 1 0 comment\nx d6 1 0 ignored\n*1 1 0 urgent\nW 1 0 weekly\nd6 1 0 gone\n",
       "14 0\n- d6 1 0 comment\nx d6 1 0 ignored\n*1 1 0 urgent\nW 1 0 weekly\n"},
      {"last line without newline stays so", "14 0\nd6 1 0 gone\nM 1 0 last", "14 0\nM 1 0 last"},
      {"expired last line without newline", "14 0\nM 1 0 a\nd6 1 0 gone", "14 0\nM 1 0 a\n"},
      {"a record whose numbers run onto following lines", "14 0\nd6\n1\n0 split\nM 1 0 keep\n",
       "14 0\nM 1 0 keep\n"},
      {"a record longer than a line piece goes whole",
       "14 0\nd6 1 0 " + std::string(120, 'x') + "\nM 1 0 keep\n", "14 0\nM 1 0 keep\n"},
      {"the settings numbers before a record stay", "14 0 d6 1 0 gone\nM 1 0 keep\n",
       "14 0\nM 1 0 keep\n"},
      {"an i word before a record stays", "14 0\nidea d6 1 0 gone\n", "14 0\nidea\n"},
      {"leading blanks go with the record", "14 0\n   d6 1 0 gone\n\tM 1 0 keep\n", "14 0\n\tM 1 0 keep\n"},
      {"CR LF line ends are kept byte for byte", "14 0\r\nd6 1 0 gone\r\nM 1 0 keep\r\n\r\n",
       "14 0\r\nM 1 0 keep\r\n\r\n"},
      {"CR LF after text before the record", "14 0 d6 1 0 gone\r\nM 1 0 keep\r\n",
       "14 0\r\nM 1 0 keep\r\n"},
      {"UTF-8 text", "14 0\nd6 1 0 交电费\nM 1 0 房租\n", "14 0\nM 1 0 房租\n"},
      {"nothing expired", "14 0\nd6 20 0 later\n", "14 0\nd6 20 0 later\n"},
  };
  for (const PruneCase& c : cases) EXPECT_EQ(pruned(c.before, 6, 15), c.after) << c.name;
}

TEST(PrunedContent, ManyLinesAndRecords) {
  std::string before = "14 0\n", after = "14 0\n";
  for (int i = 0; i < 2000; ++i) {
    const std::string line = (i % 4 == 3 ? "M 1 0 line " : "d3 " + std::to_string(1 + i % 28) + " 0 line ") +
                             std::to_string(i) + "\n";
    before += line;
    if (i % 4 == 3 || 1 + i % 28 >= 15) after += line;
  }
  EXPECT_EQ(pruned(before, 3, 15), after);
}

class PruneReminderFile : public ::testing::Test {
 protected:
  TempDirectory dir;
  const std::string before = "14 0\nd6 10 0 Pay the bill\nM 15 0 Rent\n";
  const std::string after = "14 0\nM 15 0 Rent\n";

  std::optional<std::string> prune() {
    ReminderInput input{read_file("calendar")};
    std::int16_t hour = 0, minute = 0;
    read_settings_numbers(input, hour, minute);
    const ReminderSelection s = read_reminders(input, FileIdentity{}, 6, 15, 0);
    return prune_reminder_file("calendar", "calendar.bak", input.content, s.done.expired_records);
  }
};

std::string dos_attribute(const std::string& path) {
  char value[16] = {};
  const ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  return n < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(n));
}

bool user_attributes_supported() {
  write_file("probe", "");
  const bool supported = setxattr("probe", "user.test", "1", 1, 0) == 0;
  unlink("probe");
  return supported;
}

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
  if (user_attributes_supported()) {
    EXPECT_EQ(dos_attribute("calendar"), "0x2");
    EXPECT_EQ(dos_attribute("calendar.bak"), "0x0");
  }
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
  write_file("calendar", before);
  ReminderInput input{read_file("calendar")};
  const ReminderSelection s = read_reminders(input, FileIdentity{}, 6, 15, 0);
  write_file("calendar", before + "M 1 0 added while the box was up\n");
  EXPECT_TRUE(prune_reminder_file("calendar", "calendar.bak", input.content, s.done.expired_records));
  EXPECT_EQ(read_file("calendar"), before + "M 1 0 added while the box was up\n");
  EXPECT_EQ(directory_listing(), "calendar");
}

}  // namespace
}  // namespace lunarcal
