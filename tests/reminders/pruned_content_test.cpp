/*
 * Checks what is left of a reminder file once its expired dated records are dropped. The content
 * is read for a report day, the expired ones among the records done are picked out, and the
 * remaining bytes must match a literal result. The helper pruned() also compares this with the
 * content written while the file is being read, so both ways are held to the same bytes. The main
 * rule is that dropping a record must not change how the rest of the file reads; where it would,
 * the record stays.
 */
#include "reminders/pruned_content.h"

#include <gtest/gtest.h>
#include <string>

#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"
#include "support/settled_reading.h"

namespace lunarcal {
namespace {

// The reminder file content after a run on `month`/`day` pruned it. A run
// writes it while it reads: what that writes must be the same.
std::string pruned(const std::string& content, int month, int day) {
  // The year is fixed, so cases give the month and day alone. The empty file reader holds no files
  // to include: the content passed in is all that is read.
  const ReportDay report{SolarDate{1995, static_cast<std::int16_t>(month), static_cast<std::int16_t>(day)}, 0};
  const ReminderFileReading reading = read_reminder_file(content, report, MemoryFileReader{});
  const std::string after = pruned_content(content, expired_records(reading.selection.done));
  const SettledReading settling = read_settling(content, report, MemoryFileReader{});
  // These checks do not stop the helper, so the caller still compares the returned content and a
  // failure shows both differences.
  EXPECT_EQ(settling.broken, std::nullopt) << content;
  EXPECT_EQ(settling.written, after) << "written while reading " << content;
  return after;
}

struct PruneCase {
  const char* name;
  std::string before;
  std::string after;
};

// The report day is 15 June. d6 1 and d6 10 are past and go; d6 15, the day itself, and d6 20
// stay, and so does d5 1, which lies 45 days back. Records of other kinds, such as M, W, *1 or 6
// 17, stay whatever their day.
TEST(PrunedContent, DropsExactlyTheExpiredRecords) {
  // A record alone on its line takes its blanks and line end with it; one behind other text leaves
  // the line end to that text, so "14 0 d6 1 0 gone" becomes "14 0". Where a record reads a number
  // from the line below, it has to stay: d6 10 takes the 12 of "12 25 3 Christmas" as its lead,
  // and without it that line would read differently.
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
      // Numbers from the lines below belong to those lines too: the record stays.
      {"a record whose numbers run onto following lines", "14 0\nd6\n1\n0 split\nM 1 0 keep\n",
       "14 0\nd6\n1\n0 split\nM 1 0 keep\n"},
      {"a record without its lead takes the next line's number", "14 0\nd6 10\n12 25 3 Christmas\nd6 1 0 gone\n",
       "14 0\nd6 10\n12 25 3 Christmas\n"},
      {"a record's lead behind a CR line end", "14 0\rd6 10\r3 gone?\r", "14 0\rd6 10\r3 gone?\r"},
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

// Each file must read as before, less the expired records.
TEST(PrunedContent, KeepsWhatTheReadingFoundBesideTheExpiredRecords) {
  // The blank before a message counts towards its 79 characters, so with these 78 the message is
  // full and whatever follows on the line is read on as records.
  const std::string x78(78, 'x');
  // Later records can lean on an expired one. "M 16 rent" has no lead of its own and takes the 3
  // of "d6 1 3", so that record stays. In "14", "d6 1 0 gone", "5 1 0 x" the record is what stops
  // the offsets after 14; without it the 5 would be read as the second offset.
  const PruneCase cases[] = {
      {"a cut message whose rest holds a record: the rest stays",
       "14 0\nd6 1 0 " + x78 + " 6 17 3 Christmas shopping\n", "14 0\n 6 17 3 Christmas shopping\n"},
      {"a rest read as an i word and a record stays beside the text before",
       "14 0\nidea d6 1 0 " + x78 + " ifoo M 15 0 rent\n", "14 0\nidea  ifoo M 15 0 rent\n"},
      {"a rest that holds only an ignored line goes", "14 0\nd6 1 0 " + x78 + " x M 15 0\nM 1 0 keep\n",
       "14 0\nM 1 0 keep\n"},
      {"a rest that touches the text before stays with the record",
       "14 0d6 1 0 " + x78 + " M 15 0 rent\n", "14 0d6 1 0 " + x78 + " M 15 0 rent\n"},
      {"lone CR line ends", "14 0\rd6 1 0 gone\rM 1 0 keep\rd6 2 0 gone\r", "14 0\rM 1 0 keep\r"},
      // A lone CR must not meet the LF of an empty line: they would read as one line end.
      {"between a lone CR and an empty LF line", "14 0\rd6 1 0 gone\n\nM 1 0 keep\n", "14 0\r\n\nM 1 0 keep\n"},
      {"two records between a lone CR and an empty line", "14 0\rd6 1 0 a\nd6 2 0 b\r\n\nM 1 0 keep\n",
       "14 0\r\n\nM 1 0 keep\n"},
      {"a lone CR before an ordinary line", "M 1 0 x\rd6 1 0 gone\nM 2 0 y\n", "M 1 0 x\rM 2 0 y\n"},
      {"a byte-order mark stays", "\xEF\xBB\xBF" "14 0\nd6 1 0 gone\nM 1 0 keep\n",
       "\xEF\xBB\xBF" "14 0\nM 1 0 keep\n"},
      {"a later record takes its lead days", "14 0\nd6 1 3 gone\nM 16 rent\n", "14 0\nd6 1 3 gone\nM 16 rent\n"},
      {"a record of the next month takes its lead days", "14 0\nd6 1 30 gone\n7 10 party\n",
       "14 0\nd6 1 30 gone\n7 10 party\n"},
      {"a record of a later month takes its lead days", "14 0\nd6 1 90 gone\n9 10 party\n",
       "14 0\nd6 1 90 gone\n9 10 party\n"},
      {"a later record takes its day", "14 0\nd6 1 3 gone\nM x\nM 1 0 keep\n", "14 0\nd6 1 3 gone\nM x\nM 1 0 keep\n"},
      {"settings numbers that stopped at it", "14\nd6 1 0 gone\n5 1 0 x\n", "14\nd6 1 0 gone\n5 1 0 x\n"},
      {"a last word that runs into the end", "14 0\n- c\nd6 1 0 gone\nM", "14 0\n- c\nd6 1 0 gone\nM"},
      {"a last word read because a comment in the cut rest comes before it",
       "14 0\nd6 " + x78 + "x - rest\n*", "14 0\nd6 " + x78 + "x - rest\n*"},
  };
  for (const PruneCase& c : cases) EXPECT_EQ(pruned(c.before, 6, 15), c.after) << c.name;
}

// On 1 January a record of 31 December is one day past and goes, though its month number is
// higher. d11 20, 42 days back, is taken as a day to come and stays, and d1 1 is the report day
// itself. The lunar and solar term records stay too.
TEST(PrunedContent, ExpiresAcrossTheYearEndAndLeavesLunarRecords) {
  const std::string before =
      "8 0\nd12 31 0 Book the train\nL12 30 0 Eve\nLM 1 0 Incense\nT1 0 Minor Cold\nd11 20 0 next year's\n"
      "d1 1 0 today\n";
  const ReportDay report{SolarDate{2027, 1, 1}, 5};
  const ReminderFileReading reading = read_reminder_file(before, report, MemoryFileReader{});
  EXPECT_EQ(pruned_content(before, expired_records(reading.selection.done)),
            "8 0\nL12 30 0 Eve\nLM 1 0 Incense\nT1 0 Minor Cold\nd11 20 0 next year's\nd1 1 0 today\n");
}

TEST(PrunedContent, TakesTimeLinearInTheFileOnOneLongLine) {
  // 100,000 expired records with long messages on one line of 8.6 MB: each
  // message is cut right before the next record, and nothing is searched
  // for twice.
  std::string content = "14 0\n";
  // One record is 7 + 78 + 1 = 86 bytes. Its message, with the blank before it, is exactly full at
  // the last x, so the closing blank falls outside and the next record starts behind it.
  const std::string record = "d6 1 0 " + std::string(78, 'x') + " ";
  for (int i = 0; i < 100000; ++i) content += record;
  const ReportDay report{SolarDate{1995, 6, 15}, 0};
  const ReminderFileReading reading = read_reminder_file(content, report, MemoryFileReader{});
  EXPECT_EQ(reading.selection.done.size(), 100000u);
  const std::string after = pruned_content(content, expired_records(reading.selection.done));
  // The blanks between the records stay, but for the one before the last
  // record, whose rest holds nothing and goes with it to the end of the file.
  EXPECT_EQ(after.size(), 5u + 99998u);
  // Together with the size this shows that nothing but blanks is left behind the five bytes of the
  // offsets line.
  EXPECT_EQ(after.find_first_not_of(' ', 5), std::string::npos);
}

TEST(PrunedContent, ManyLinesAndRecords) {
  std::string before = "14 0\n", after = "14 0\n";
  for (int i = 0; i < 2000; ++i) {
    // Three lines of four are dated records whose days run through 1 to 28, the fourth is a
    // monthly one. For 15 March, i = 13 gives day 14 and goes, while i = 14 gives day 15 and
    // stays.
    const std::string line = (i % 4 == 3 ? "M 1 0 line " : "d3 " + std::to_string(1 + i % 28) + " 0 line ") +
                             std::to_string(i) + "\n";
    before += line;
    // Must agree with the choice of line above: monthly lines stay, and dated ones from the report
    // day on.
    if (i % 4 == 3 || 1 + i % 28 >= 15) after += line;
  }
  EXPECT_EQ(pruned(before, 3, 15), after);
}

TEST(KeptRanges, AreInOrderApartAndNotEmpty) {
  // The offsets line is bytes 0 to 5 and the two expired records, 9 bytes each, reach to 23. The
  // monthly line of 11 bytes ends at 34, where the last record begins. The end of a range is the
  // byte after its last one.
  const std::string content = "14 0\nd6 1 0 a\nd6 2 0 b\nM 1 0 keep\nd6 3 0 c";
  const ReportDay report{SolarDate{1995, 6, 15}, 0};
  const ReminderFileReading reading = read_reminder_file(content, report, MemoryFileReader{});
  const std::vector<ByteRange> kept = kept_ranges(content, expired_records(reading.selection.done));
  // Two records in a row leave no empty range between them; the last goes to the end.
  EXPECT_EQ(kept, (std::vector<ByteRange>{{0, 5}, {23, 34}}));
  EXPECT_EQ(joined_ranges(content, kept), "14 0\nM 1 0 keep\n");
}

}  // namespace
}  // namespace lunarcal
