#include "reminders/reminder_box.h"

#include <gtest/gtest.h>

#include "reminders/reminder_selection.h"
#include "screen/centred_rectangle.h"
#include "support/recording_host.h"

namespace lunarcal {
namespace {

ReminderList list_of(const std::vector<ReminderEntry>& entries) { return ReminderList{entries}; }

TEST(ReminderBox, Size) {
  EXPECT_EQ(reminder_box_size(10, 1).width, 31);
  EXPECT_EQ(reminder_box_size(10, 1).height, 8);
  EXPECT_EQ(reminder_box_size(20, 3).width, 35);
  EXPECT_EQ(reminder_box_size(79, 1).width, 78);
  EXPECT_EQ(centred_rectangle(8, 78).left, 1);
  EXPECT_EQ(centred_rectangle(8, 78).right, 79);
}

TEST(ReminderBox, WidestCountsScreenColumns) {
  const ReminderList list = list_of({{KIND_MONTHLY, 1, " abcdefgh\n"}, {KIND_MONTHLY, 1, " ab\n"}});
  EXPECT_EQ(widest_text(list, 2), 10);
  EXPECT_EQ(widest_text(list_of({{KIND_MONTHLY, 1, " 生日快乐\n"}}), 1), 10);  // blank, 4 wide, newline
  EXPECT_EQ(widest_text(list_of({{1, 1, "<Urgent> x\n"}}), 1), 11);
  EXPECT_EQ(widest_text(list_of({}), 0), 0);
  // Only the entries the box shows count.
  EXPECT_EQ(widest_text(list_of({{1, 1, " a\n"}, {1, 1, std::string(40, 'x')}}), 1), 3);
}

TEST(ReminderBox, Prefixes) {
  const std::pair<std::pair<int, int>, std::string> cases[] = {
      {{6, 17}, "Jun. 17: "}, {{5, 3}, "May  3: "},  {{KIND_WEEKLY, 8}, "Monday: "},
      {{KIND_WEEKLY, 0}, "Sunday: "}, {{KIND_WEEKLY, 13}, "Saturday: "}, {{KIND_WEEKLY, -1}, "Saturday: "},
      {{KIND_MONTHLY, 21}, "It is 21st."}, {{15, 3}, ""}, {{0, 3}, ""}, {{-2, 3}, ""},
      // Days are right-aligned in two columns, as printf's %2d puts them.
      {{6, -5}, "Jun. -5: "}, {{6, -32768}, "Jun. -32768: "}, {{12, 32767}, "Dec. 32767: "},
      {{KIND_MONTHLY, 5}, "It is  5th."}, {{KIND_MONTHLY, -3}, "It is -3th."}, {{KIND_MONTHLY, 100}, "It is 100st."},
  };
  for (const auto& [entry, prefix] : cases) EXPECT_EQ(entry_prefix(entry.first, entry.second), prefix);
}

TEST(ReminderBox, MonthlySuffixes) {
  const std::pair<int, std::string_view> cases[] = {
      {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"}, {13, "th"}, {20, "th"},
      {21, "st"}, {22, "nd"}, {23, "rd"}, {30, "th"}, {31, "st"}, {45, "st"}, {-3, "th"},
  };
  for (const auto& [day, suffix] : cases) EXPECT_EQ(ordinal_suffix(day), suffix) << day;
}

TEST(ReminderBox, OneEntryOn4June) {
  RecordedConsole rc;
  show_reminder_box(rc.console, list_of({{6, 5, " 12345678\n"}}), 15, 6, 4);
  ASSERT_EQ(rc.host.screens_at_keys.size(), 1u);
  const TextConsole& box = rc.host.screens_at_keys[0];
  EXPECT_EQ(box.window, (Window{25, 9, 55, 17}));
  EXPECT_EQ(row_text(box, 11, 31, 16), "Today is Jun.  4");
  EXPECT_EQ(cell_at(box, 31, 11).attribute, TITLE_ATTRIBUTE);
  EXPECT_EQ(row_text(box, 14, 27, 18), "Jun.  5:  12345678");
  EXPECT_EQ(cell_at(box, 27, 14).attribute, ENTRY_ATTRIBUTE);
  EXPECT_EQ(cell_at(box, 25, 9).attribute, TITLE_ATTRIBUTE);   // the whole box is blue
  EXPECT_EQ(cell_at(box, 55, 17).attribute, TITLE_ATTRIBUTE);
  EXPECT_EQ(cell_at(box, 24, 9).attribute, NORMAL_ATTRIBUTE);
  EXPECT_EQ(box.cursor_shape, HIDDEN_CURSOR);
  // Five growing frames, the bell before the key, three shrinking frames.
  EXPECT_EQ(rc.host.events,
            (std::vector<std::string>{"pause 100", "pause 100", "pause 100", "pause 100", "pause 100", "bell",
                                      "key", "pause 100", "pause 100", "pause 100"}));
  const TextConsole& end = rc.console.screen;
  EXPECT_EQ(end.window, WHOLE_SCREEN);
  EXPECT_EQ(end.attribute, NORMAL_ATTRIBUTE);
  EXPECT_EQ(end.cursor_shape, NORMAL_CURSOR);
  EXPECT_EQ(row_text(end, 14), std::string(80, ' '));
}

TEST(ReminderBox, TwentyEntriesFillTheScreen) {
  std::vector<ReminderEntry> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({KIND_MONTHLY, 5, " entry " + std::to_string(i) + "\n"});
  RecordedConsole rc;
  show_reminder_box(rc.console, list_of(entries), 15, 1, 5);
  const TextConsole& box = rc.host.screens_at_keys[0];
  EXPECT_EQ(box.window, WHOLE_SCREEN);  // box and last frame refused
  EXPECT_EQ(cell_at(box, 1, 1).attribute, TITLE_ATTRIBUTE);
  // The line ends behind the last entries (each text ends in its own) scroll
  // the screen up by three rows: the title off the top, the first entry from
  // row 6 to row 3; the new rows are blue too.
  const int width = reminder_box_size(10, 20).width;
  EXPECT_EQ(row_text(box, 1, width / 2 - 8, 15), std::string(15, ' '));
  EXPECT_EQ(row_text(box, 3, 3, 20), "It is  5th. entry 0 ");
  EXPECT_EQ(row_text(box, 21, 3, 20), "It is  5th. entry 18");
  EXPECT_EQ(row_text(box, 23, 3, 20), "It is  5th. entry 19");  // written after one scroll
  EXPECT_EQ(cell_at(box, 80, 25).attribute, ENTRY_ATTRIBUTE);

  // Without their own line ends the title scrolls up by one row only.
  for (ReminderEntry& e : entries) e.text.pop_back();
  RecordedConsole short_rc;
  show_reminder_box(short_rc.console, list_of(entries), 15, 1, 5);
  EXPECT_EQ(row_text(short_rc.host.screens_at_keys[0], 2, width / 2 - 8, 16), "Today is Jan.  5");
}

TEST(ReminderBox, LongLinesWrapAtTheBoxEdge) {
  RecordedConsole rc;
  const std::string long_text = " " + std::string(70, 'w') + "\n";
  show_reminder_box(rc.console, list_of({{*"\x0C", 1, long_text}, {KIND_WEEKLY, 1, " next\n"}}), 15, 12, 1);
  const TextConsole& box = rc.host.screens_at_keys[0];
  // Width 78: the window spans columns 1 to 79; "Dec.  1: " and 70 letters reach past it.
  EXPECT_EQ(box.window, (Window{1, 9, 79, 17}));
  EXPECT_EQ(row_text(box, 14, 3, 9), "Dec.  1: ");
  EXPECT_EQ(row_text(box, 15, 1, 2), "ww");            // the wrapped tail
  EXPECT_EQ(row_text(box, 15, 3, 13), "Monday:  next");  // the next entry over it
}

TEST(ReminderBox, WideTextKeepsTheBoxRectangular) {
  RecordedConsole rc;
  // The text takes 10 columns (a blank, four wide characters, the newline).
  const ReminderList list = list_of({{KIND_MONTHLY, 15, " 生日快乐\n"}});
  show_reminder_box(rc.console, list, 15, 6, 15);
  const TextConsole& box = rc.host.screens_at_keys[0];
  EXPECT_EQ(row_text(box, 14, 27, 20), "It is 15th. 生日快乐");
  for (int row = 9; row <= 17; ++row) {
    EXPECT_EQ(cell_at(box, 24, row).attribute, NORMAL_ATTRIBUTE);
    EXPECT_NE(cell_at(box, 55, row).attribute, NORMAL_ATTRIBUTE);
    EXPECT_EQ(cell_at(box, 56, row).attribute, NORMAL_ATTRIBUTE);
  }
}

}  // namespace
}  // namespace lunarcal
