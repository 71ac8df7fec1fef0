/*
 * Runs the festival, memorial and mourning-line announcements against a recording host and checks
 * what they did. The host logs bells, pauses and keys in order and keeps a copy of the screen at
 * each key press, so a banner can be inspected even though the console has been reset by the time
 * the call returns. Dates that have no announcement must leave the event log empty.
 */
#include "screen/announcements.h"

#include <gtest/gtest.h>

#include "screen/centred_rectangle.h"
#include "support/recording_host.h"

namespace lunarcal {
namespace {

// Banners change the attribute, window and cursor, so this catches an announcement that returns
// without restoring them.
void expect_final_state(const RecordedConsole& rc) {
  EXPECT_EQ(rc.console.screen.attribute, NORMAL_ATTRIBUTE);
  EXPECT_EQ(rc.console.screen.window, WHOLE_SCREEN);
  EXPECT_EQ(rc.console.screen.cursor_shape, NORMAL_CURSOR);
  EXPECT_EQ(rc.console.screen.cursor_column, 1);
  EXPECT_EQ(rc.console.screen.cursor_row, 1);
}

TEST(AnnounceFestival, EveryFestivalTakesItsKeysAndBells) {
  struct Case {
    int month, day;
    std::vector<std::string_view> banners;
  };
  const Case cases[] = {
      {1, 1, {"Chinese New Year's Day!!"}},
      {1, 15, {"Chinese Lantern Festival!!"}},
      {5, 5, {"Duan1 Wu3 Festival!!"}},
      {6, 1, {"Liu4 Yue1 Chu2 Yi1!!"}},
      {8, 15, {"Mid-Autumn Festival!!", "Enjoy the Full Moon!!!"}},
  };
  for (const Case& c : cases) {
    RecordedConsole rc;
    announce_festival(rc.console, c.month, c.day);
    // One bell goes with each key: 8/15 has two banners, hence 3 keys and 3 bells.
    const std::size_t keys = c.banners.size() + 1;  // the prompt, then each banner
    EXPECT_EQ(rc.host.keys, static_cast<int>(keys)) << c.month << "/" << c.day;
    EXPECT_EQ(rc.host.out, std::string(keys, '\a'));
    // Must be an ASSERT, because the loop below indexes up to the last snapshot; snapshot 0 is the
    // prompt, so banner i is at i + 1.
    ASSERT_EQ(rc.host.screens_at_keys.size(), keys);
    for (std::size_t i = 0; i < c.banners.size(); ++i)
      EXPECT_NE(row_text(rc.host.screens_at_keys[i + 1], 13).find(c.banners[i]), std::string::npos) << c.banners[i];
    expect_final_state(rc);
  }
}

TEST(AnnounceFestival, ThePromptFlowsTwoRowsUnderTheReport) {
  RecordedConsole rc;
  rc.host.stdout_on_screen = true;
  announce_festival(rc.console, 8, 15);
  EXPECT_EQ(rc.host.flowed,
            "\n\nGuess what the chinese festival is today?\n"
            "Hit [RET] to see the answer and hit again to continue.\n");
  EXPECT_EQ(rc.host.events.front(), "pause 500");
  EXPECT_EQ(rc.host.events[1], "bell");
  // The banner's blue rectangle, 5 rows around row 13.
  const TextConsole& banner = rc.host.screens_at_keys[1];
  // Width 27 reaches 13 columns either side of column 40, so the corner tested next is column 27,
  // row 11.
  EXPECT_EQ(banner.window, centred_rectangle(5, 27));
  EXPECT_EQ(cell_at(banner, 27, 11).attribute, 1 * 16 + 14);
}

TEST(AnnounceFestival, OtherDaysShowNothing) {
  // Near misses: 5/15 pairs a festival month with another festival's day.
  for (const auto& [month, day] : {std::pair{1, 2}, {8, 16}, {12, 30}, {5, 15}}) {
    RecordedConsole rc;
    announce_festival(rc.console, month, day);
    EXPECT_TRUE(rc.host.events.empty());
    EXPECT_FALSE(rc.console.screen.paged);
  }
}

TEST(AnnounceMemorial, From2To6June) {
  // Both ends of the range and its middle; the second loop takes the days just outside it, and a
  // July date.
  for (const int day : {2, 4, 6}) {
    RecordedConsole rc;
    announce_memorial(rc.console, 6, day);
    // The mourning line's bell and 3 seconds, then the banner with one key.
    EXPECT_EQ(rc.host.events, (std::vector<std::string>{"bell", "pause 3000", "pause 250", "bell", "pause 100", "key"}));
    EXPECT_EQ(rc.host.flowed, "\n\nLet's mourn our brothers and sisters for a second.\n");
    const TextConsole& banner = rc.host.screens_at_keys[0];
    EXPECT_EQ(banner.window, (Window{12, 10, 68, 16}));
    EXPECT_EQ(row_text(banner, 13, 14, 50), MEMORIAL_TEXT);
    EXPECT_EQ(cell_at(banner, 12, 10).attribute, 4 * 16 + 14);
    expect_final_state(rc);
  }
  for (const auto& [month, day] : {std::pair{6, 1}, {6, 7}, {7, 4}}) {
    RecordedConsole rc;
    announce_memorial(rc.console, month, day);
    EXPECT_TRUE(rc.host.events.empty());
  }
}

TEST(ShowMourningLine, IsBlackOnRed) {
  RecordedConsole rc;
  // The text opens with two newlines, so from row 3 it lands on row 5.
  rc.console.screen.cursor_row = 3;
  show_mourning_line(rc.console);
  EXPECT_EQ(row_text(rc.console.screen, 5, 1, 9), "Let's mou");
  // cell_at takes the column first, row_text the row.
  EXPECT_EQ(cell_at(rc.console.screen, 1, 5).attribute, MOURNING_ATTRIBUTE);
  EXPECT_EQ(rc.console.screen.attribute, NORMAL_ATTRIBUTE);
}

}  // namespace
}  // namespace lunarcal
