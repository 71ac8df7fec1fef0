/*
 * Shows banners on a recorded console and checks both the screen as it stood at the key wait and
 * the one left afterwards. The recording host answers the key at once and keeps a copy of the last
 * presented screen, so the banner can still be looked at after show_popup_banner has returned.
 */
#include "screen/popup_banner.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

namespace lunarcal {
namespace {

void expect_final_screen(const TextConsole& screen) {
  EXPECT_EQ(screen.attribute, NORMAL_ATTRIBUTE);
  EXPECT_EQ(screen.window, WHOLE_SCREEN);
  for (int row = 1; row <= SCREEN_ROWS; ++row)
    for (int column = 1; column <= SCREEN_COLUMNS; ++column)
      ASSERT_EQ(cell_at(screen, column, row), Cell{}) << column << "," << row;
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_EQ(screen.cursor_row, 1);
}

struct BannerCase {
  std::string_view text;
  int height;
  int background;
  Window window;
  int text_column;
  int text_row;
};

TEST(PopupBanner, WindowsAndTextPositions) {
  // The text starts two columns inside the window, on its middle row. The first text has 24
  // characters: columns 25 to 55 leave it 31, and it starts at 27 on row 13 of rows 11 to 15.
  const BannerCase cases[] = {
      {"Chinese New Year's Day!!", 5, 1, {25, 11, 55, 15}, 27, 13},
      {"Do you remember the black day and the red square?!", 7, 4, {12, 10, 68, 16}, 14, 13},
      // Longer than 73 characters: the window is refused and the colour fills the screen.
      {std::string_view("0123456789012345678901234567890123456789012345678901234567890123456789abcd"), 5, 2,
       WHOLE_SCREEN, 3, 3},
  };
  for (const BannerCase& c : cases) {
    RecordedConsole rc;
    show_popup_banner(rc.console, c.text, c.height, c.background);
    // Fatal, because the next line takes element 0.
    ASSERT_EQ(rc.host.screens_at_keys.size(), 1u);
    const TextConsole& shown = rc.host.screens_at_keys[0];
    EXPECT_EQ(shown.window, c.window) << c.text;
    // The background sits above the low four bits: 1 * 16 + 14 is 30, or 0x1E.
    const int attribute = c.background * 16 + 14;
    EXPECT_EQ(cell_at(shown, c.window.left, c.window.top).attribute, attribute);
    EXPECT_EQ(cell_at(shown, c.window.right, c.window.bottom).attribute, attribute);
    if (c.window.left > 1) {
      EXPECT_EQ(cell_at(shown, c.window.left - 1, c.window.top).attribute, NORMAL_ATTRIBUTE);
    }
    EXPECT_EQ(row_text(shown, c.text_row, c.text_column, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(row_text(shown, c.text_row, c.text_column - 1, 1), " ");
    EXPECT_EQ(rc.host.events, (std::vector<std::string>{"pause 250", "bell", "pause 100", "key"}));
    expect_final_screen(rc.console.screen);
  }
}

}  // namespace
}  // namespace lunarcal
