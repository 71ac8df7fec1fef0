#include "reminders/pruned_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "reminders/reminder_file_rewrite.h"
#include "support/memory_file_reader.h"
#include "support/settled_reading.h"
#include "support/temp_directory.h"

namespace lunarcal {
namespace {

const ReportDay JUNE_15{SolarDate{1995, 6, 15}, 4};

// Records that stay open to change while many others are read after them:
// the content written as the reading goes is still the pruned content. (The
// pruning fixtures check the same for every file they prune.)
TEST(SettledPruning, WritesThePrunedContentAsTheReadingGoes) {
  const MemoryFileReader included(
      std::map<std::string, std::string>{{"more", "d6 1 0 old in the included file\nM 1 0 from more\n"}});
  std::string other_months;  // read without their numbers: the day in force stays the expired record's
  for (int i = 0; i < 200; ++i) other_months += std::to_string(1 + i % 5) + " 1 0 record of another month\n";
  const struct {
    const char* name;
    std::string content;
    std::string after;
  } cases[] = {
      {"a day taken after many records of other months", "14 0\nd6 1 0 a\nd6 2 3 b\n" + other_months + "M\n",
       "14 0\nd6 2 3 b\n" + other_months + "M\n"},
      {"a day kept open by many records of other months, then given", "14 0\nd6 2 3 b\n" + other_months + "M 1 0 m\n",
       "14 0\n" + other_months + "M 1 0 m\n"},
      {"a day taken after many records of other months, its lead from none", "14 0\nd6 2 b\n" + other_months + "M\n",
       "14 0\nd6 2 b\n" + other_months + "M\n"},
      // Records of last month take no numbers in force, nor hand theirs on.
      {"last month's record before a word that runs into the end", "14 0\nd5 20 0 gone\nM", "14 0\nd5 20 0 gone\nM"},
      {"last month's record cut, the rest of its line read as nothing",
       "14 0\nd5 20 0 " + std::string(78, 'x') + " x M 15 0\nM 1 0 keep\n", "14 0\nM 1 0 keep\n"},
      {"the reading goes on in an included file", "14 0\nd6 1 0 gone\ninclude more\nd6 3 0 never read\n",
       "14 0\ninclude more\nd6 3 0 never read\n"},
      {"nothing goes", "14 0\nd6 20 0 later\nM 1 0 m\n", "14 0\nd6 20 0 later\nM 1 0 m\n"},
  };
  for (const auto& c : cases) {
    const SettledReading settling = read_settling(c.content, JUNE_15, included);
    EXPECT_EQ(settling.broken, std::nullopt) << c.name;
    EXPECT_EQ(settling.written, c.after) << c.name;
  }
}

// A run for today: the new content is written while the file is read, and
// the rewrite puts it in place with the backup.
class PrunedCopyRun : public ::testing::Test {
 protected:
  TempDirectory dir;

  // Reads "calendar" for 15 June into a copy, as a run does.
  void read_into(PrunedCopy& copy) {
    const std::string content = read_file("calendar");
    const SettledSink sink{[&](const DoneItemFlags& done, std::size_t settled, std::size_t read_to) {
      copy.take(content, done, settled, read_to);
    }};
    read_reminder_file(content, JUNE_15, MemoryFileReader{}, ReadingOptions{nullptr, false, &sink});
  }
};

TEST_F(PrunedCopyRun, TheRewriteTakesTheContentWrittenWhileReading) {
  const std::string content = "14 0\nd6 1 0 gone\nM 15 0 rent\nd6 2 0 gone too\n";
  const std::string after = "14 0\nM 15 0 rent\n";
  {
    write_file("calendar", content);
    PrunedCopy copy("calendar");
    read_into(copy);
    ASSERT_TRUE(copy.ready());
    // Nothing stands beside the file while it is read: a killed run leaves nothing.
    EXPECT_EQ(directory_listing(), "calendar");
    const PruneOutcome outcome = prune_reminder_file("calendar", "calendar.bak", content, copy);
    EXPECT_TRUE(outcome.pruned) << outcome.warnings;
    EXPECT_EQ(read_file("calendar"), after);
    EXPECT_EQ(read_file("calendar.bak"), content);
    EXPECT_EQ(directory_listing(), "calendar calendar.bak");
  }
}

// The kept bytes of a large file go out a buffer of a megabyte at a time:
// the lines that straddle those buffers land whole and in order.
TEST_F(PrunedCopyRun, ALargeFileKeepsEveryLineAcrossItsBuffers) {
  std::string content = "14 0\n", after = "14 0\n";
  for (int i = 0; content.size() < (3 << 20); ++i) {
    const std::string kept = "M " + std::to_string(1 + i % 28) + " 0 kept record number " + std::to_string(i) + "\n";
    content += kept;
    after += kept;
    if (i % 3 == 0) content += "d6 1 0 gone " + std::to_string(i) + "\n";
  }
  write_file("calendar", content);
  PrunedCopy copy("calendar");
  read_into(copy);
  ASSERT_TRUE(copy.ready());
  const PruneOutcome outcome = prune_reminder_file("calendar", "calendar.bak", content, copy);
  EXPECT_TRUE(outcome.pruned) << outcome.warnings;
  const std::string pruned = read_file("calendar");
  // Compared whole, where a difference of megabytes would be printed.
  EXPECT_EQ(pruned.size(), after.size());
  EXPECT_TRUE(pruned == after) << "first difference at byte "
                               << std::mismatch(pruned.begin(), pruned.end(), after.begin(), after.end()).first -
                                      pruned.begin();
  EXPECT_TRUE(read_file("calendar.bak") == content);
}

TEST_F(PrunedCopyRun, NothingIsWrittenWhereNothingGoes) {
  write_file("calendar", "14 0\nd6 20 0 later\n");
  PrunedCopy copy("calendar");
  read_into(copy);
  EXPECT_FALSE(copy.ready());
  EXPECT_EQ(directory_listing(), "calendar");
}

TEST_F(PrunedCopyRun, AFileChangedAfterTheReadingIsNotPruned) {
  const std::string content = "14 0\nd6 1 0 gone\nM 15 0 rent\n";
  write_file("calendar", content);
  PrunedCopy copy("calendar");
  read_into(copy);
  ASSERT_TRUE(copy.ready());
  write_file("calendar", content + "M 16 0 added meanwhile\n");
  const PruneOutcome outcome = prune_reminder_file("calendar", "calendar.bak", content, copy);
  EXPECT_FALSE(outcome.pruned);
  EXPECT_EQ(outcome.warnings, changed_during_run_warning("calendar"));
  EXPECT_EQ(read_file("calendar"), content + "M 16 0 added meanwhile\n");
  EXPECT_EQ(directory_listing(), "calendar");
}

}  // namespace
}  // namespace lunarcal
