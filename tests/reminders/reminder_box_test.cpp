#include "reminders/reminder_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reminders/reminder_selection.h"
#include "screen/centred_rectangle.h"
#include "support/recording_host.h"

namespace lunarcal {
namespace {

// A list of `entries`, their texts kept in it.
ReminderList list_of(const std::vector<ReminderEntry>& entries) {
  ReminderList list;
  for (ReminderEntry entry : entries) {
    entry.text = keep_entry_text(list, {}, LinePiece{entry.text, false});
    list.entries.push_back(entry);
  }
  return list;
}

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
  EXPECT_EQ(widest_text(box_entries(list), 2), 10);
  EXPECT_EQ(widest_text(box_entries(list_of({{KIND_MONTHLY, 1, " 生日快乐\n"}})), 1), 10);  // blank, 4 wide, newline
  EXPECT_EQ(widest_text(box_entries(list_of({{1, 1, "<Urgent> x\n"}})), 1), 11);
  EXPECT_EQ(widest_text(box_entries(list_of({})), 0), 0);
  // Only the entries the box shows count.
  EXPECT_EQ(widest_text(box_entries(list_of({{1, 1, " a\n"}, {1, 1, std::string(40, 'x')}})), 1), 3);
}

TEST(ReminderBox, Prefixes) {
  const std::pair<std::pair<int, int>, std::string> cases[] = {
      {{6, 17}, "Jun. 17: "}, {{5, 3}, "May  3: "},  {{KIND_WEEKLY, 8}, "Monday: "},
      {{KIND_WEEKLY, 0}, "Sunday: "}, {{KIND_WEEKLY, 13}, "Saturday: "}, {{KIND_WEEKLY, -1}, "Saturday: "},
      {{KIND_MONTHLY, 21}, "It is 21st."}, {{15, 3}, ""}, {{0, 3}, ""}, {{-2, 3}, ""},
      // Days are right-aligned in two columns, as printf's %2d puts them.
      {{6, -5}, "Jun. -5: "}, {{6, -32768}, "Jun. -32768: "}, {{12, 32767}, "Dec. 32767: "},
      {{KIND_MONTHLY, 5}, "It is  5th."}, {{KIND_MONTHLY, -3}, "It is -3th."}, {{KIND_MONTHLY, 100}, "It is 100st."},
      // At the edges of one and two digits.
      {{6, 0}, "Jun.  0: "}, {{6, 9}, "Jun.  9: "}, {{1, 10}, "Jan. 10: "}, {{6, 99}, "Jun. 99: "},
      {{6, 100}, "Jun. 100: "}, {{KIND_MONTHLY, 0}, "It is  0th."}, {{KIND_MONTHLY, 10}, "It is 10th."},
      {{KIND_MONTHLY, 99}, "It is 99st."},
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

// More entries than a box holds come a page at a time: every one is shown,
// each page waits for a key, and the bottom edge says what a key does.
TEST(ReminderBox, EntriesPastAPageComeOnTheNextPages) {
  std::vector<std::string> texts;
  for (int i = 0; i < 40; ++i) texts.push_back(" entry " + std::to_string(i) + "\n");
  std::vector<ReminderEntry> entries;
  for (const std::string& text : texts) entries.push_back({KIND_MONTHLY, 5, text});
  RecordedConsole rc;
  show_reminder_box(rc.console, list_of(entries), 15, 1, 5);
  ASSERT_EQ(rc.host.screens_at_keys.size(), 3u);
  const TextConsole& first = rc.host.screens_at_keys[0];
  EXPECT_EQ(first.window, (Window{25, 1, 55, 25}));  // 18 entries: the whole height
  EXPECT_EQ(row_text(first, 3, 31, 16), "Today is Jan.  5");
  EXPECT_EQ(row_text(first, 6, 27, 20), "It is  5th. entry 0 ");
  EXPECT_EQ(row_text(first, 23, 27, 20), "It is  5th. entry 17");
  EXPECT_EQ(row_text(first, 25, 25, 31), "      any key: more (1/3)      ");
  const TextConsole& second = rc.host.screens_at_keys[1];
  EXPECT_EQ(row_text(second, 3, 31, 16), "Today is Jan.  5");
  EXPECT_EQ(row_text(second, 6, 27, 20), "It is  5th. entry 18");
  EXPECT_EQ(row_text(second, 25, 25, 31), "      any key: more (2/3)      ");
  const TextConsole& last = rc.host.screens_at_keys[2];
  EXPECT_EQ(row_text(last, 6, 27, 20), "It is  5th. entry 36");
  EXPECT_EQ(row_text(last, 9, 27, 20), "It is  5th. entry 39");
  EXPECT_EQ(row_text(last, 10, 27, 20), std::string(20, ' '));
  EXPECT_EQ(row_text(last, 25, 25, 31), "        any key goes on        ");
  // One bell, at the first page.
  EXPECT_EQ(std::count(rc.host.events.begin(), rc.host.events.end(), "bell"), 1);
}

// A text too long for the box is cut with "…" inside it, by screen columns,
// and never reaches past the box or into the next entry.
TEST(ReminderBox, LongTextsAreCutInsideTheBox) {
  const std::string latin = std::string(1, ' ').append(72, 'w').append("\n");
  std::string chinese = " ";
  for (int i = 0; i < 79; ++i) chinese += "\xE6\x98\xA5";  // 春
  std::string combining = " ";
  for (int i = 0; i < 70; ++i) combining += "e\xCC\x81";  // e and a combining acute accent
  RecordedConsole rc;
  show_reminder_box(rc.console,
                    list_of({{12, 1, latin}, {KIND_WEEKLY, 1, chinese + "\n"}, {KIND_MONTHLY, 2, combining + "\n"},
                             {KIND_WEEKLY, 2, " next\n"}}),
                    15, 12, 1);
  const TextConsole& box = rc.host.screens_at_keys[0];
  EXPECT_EQ(box.window, (Window{1, 8, 79, 18}));
  // 79 columns, two free on either side: 75 for prefix and text.
  EXPECT_EQ(row_text(box, 13, 3, 75), "Dec.  1:  " + std::string(64, 'w') + "\u2026");
  EXPECT_EQ(row_text(box, 13, 78, 2), "  ");
  std::string cut_chinese = "Monday:  ";
  for (int i = 0; i < 32; ++i) cut_chinese += "\xE6\x98\xA5";
  EXPECT_EQ(row_text(box, 14, 3, 74), cut_chinese + "\u2026");
  EXPECT_EQ(cell_at(box, 77, 14).ch, U' ');
  std::string cut_combining = "It is  2nd. ";
  for (int i = 0; i < 62; ++i) cut_combining += "e\xCC\x81";
  EXPECT_EQ(row_text(box, 15, 3, 75), cut_combining + "\u2026");
  EXPECT_EQ(row_text(box, 16, 3, 14), "Tuesday:  next");
  for (int row = 8; row <= 18; ++row) EXPECT_EQ(cell_at(box, 80, row).attribute, NORMAL_ATTRIBUTE) << row;
}

TEST(ReminderBox, EntryLines) {
  EXPECT_EQ(box_entry_line({6, 17, " Mother's birthday\n"}, 40), "Jun. 17:  Mother's birthday");
  EXPECT_EQ(box_entry_line({6, 17, " abcdef\n"}, 14), "Jun. 17:  abc\u2026");
  EXPECT_EQ(box_entry_line({6, 17, " abcdef\n"}, 16), "Jun. 17:  abcdef");
  EXPECT_EQ(box_entry_line({6, 17, " \xE6\x98\xA5\xE8\x8A\x82x\n"}, 14), "Jun. 17:  \xE6\x98\xA5\u2026");
  EXPECT_EQ(box_entry_line({6, 17, " a\xE2\x80\x8B" "b\n"}, 12), "Jun. 17:  a\xE2\x80\x8B" "b");  // zero width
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
