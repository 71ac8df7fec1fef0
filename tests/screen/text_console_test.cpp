/*
 * Drives a TextConsole directly, with no host, and reads its cells, cursor and window back. Window
 * bounds and cells are given in screen coordinates counted from 1, while move_cursor counts from
 * the window's top left corner.
 */
#include "screen/text_console.h"

#include <gtest/gtest.h>

namespace lunarcal {
namespace {

TEST(TextConsole, RefusedWindowsKeepThePreviousOne) {
  TextConsole console;
  ASSERT_TRUE(define_window(console, 10, 5, 20, 8));
  const Window kept = console.window;
  // Each breaks one rule: top 0, bottom 26 of 25, left past right, left 0, right 81 of 80, top
  // past bottom.
  const int refused[][4] = {{10, 0, 20, 8}, {10, 5, 20, 26}, {21, 5, 20, 8}, {0, 5, 20, 8}, {10, 5, 81, 8}, {10, 9, 20, 8}};
  for (const auto& w : refused) {
    EXPECT_FALSE(define_window(console, w[0], w[1], w[2], w[3]));
    EXPECT_EQ(console.window, kept);
  }
  EXPECT_EQ(console.cursor_column, 10);
  EXPECT_EQ(console.cursor_row, 5);
}

TEST(TextConsole, WritingWrapsAndControlsMoveTheCursor) {
  TextConsole console;
  define_window(console, 11, 3, 15, 5);  // 5 columns, 3 rows
  set_attribute(console, 0x1E);
  put_text(console, "abcdefg");
  EXPECT_EQ(row_text(console, 3, 11, 5), "abcde");
  EXPECT_EQ(row_text(console, 4, 11, 5), "fg   ");
  EXPECT_EQ(cell_at(console, 11, 3).attribute, 0x1E);
  EXPECT_EQ(cell_at(console, 16, 3).ch, U' ');  // nothing outside the window

  // The cursor stands after "fg". X and then Y land in column 11, the three further backspaces
  // stop there, and Z replaces Y while the g stays.
  put_text(console, "\rX\bY\b\b\b\bZ");  // CR to the edge, backspace not past it
  EXPECT_EQ(row_text(console, 4, 11, 5), "Zg   ");
  // The line feed also returns to column 11. The fifth digit fills the row and wraps at once,
  // without waiting for a sixth, so "Zg" moves up from row 4 to row 3.
  put_text(console, "\n12345");           // down to the bottom row, then a wrap scrolls
  EXPECT_EQ(row_text(console, 3, 11, 5), "Zg   ");
  EXPECT_EQ(row_text(console, 4, 11, 5), "12345");
  EXPECT_EQ(row_text(console, 5, 11, 5), "     ");
  EXPECT_EQ(console.cursor_row, 5);
  EXPECT_EQ(console.cursor_column, 11);
}

TEST(TextConsole, LineFeedOnTheBottomRowScrollsTheWholeScreen) {
  TextConsole console;
  put_text(console, "top\n");
  move_cursor(console, 1, 25);
  put_text(console, "bottom\n");
  EXPECT_EQ(row_text(console, 23, 1, 6), "      ");
  EXPECT_EQ(row_text(console, 24, 1, 6), "bottom");
  EXPECT_EQ(row_text(console, 1, 1, 3), "   ");  // "top" scrolled off
  EXPECT_EQ(console.cursor_row, 25);
}

TEST(TextConsole, ClearAndMoveAreWindowRelative) {
  TextConsole console;
  define_window(console, 5, 5, 10, 6);
  set_attribute(console, 0x40);
  clear_window(console);
  EXPECT_TRUE(console.paged);
  EXPECT_EQ(cell_at(console, 5, 5).attribute, 0x40);
  EXPECT_EQ(cell_at(console, 10, 6).attribute, 0x40);
  EXPECT_EQ(cell_at(console, 11, 6).attribute, NORMAL_ATTRIBUTE);
  // Relative to the corner at 5,5 this is column 5 + 2 - 1 = 6, and row 6 likewise.
  move_cursor(console, 2, 2);
  EXPECT_EQ(console.cursor_column, 6);
  EXPECT_EQ(console.cursor_row, 6);
  // The window has six columns, 5 to 10.
  move_cursor(console, 7, 1);  // outside: ignored
  EXPECT_EQ(console.cursor_column, 6);
}

TEST(TextConsole, WideCharactersTakeTwoCellsAndNeverStraddleTheEdge) {
  TextConsole console;
  define_window(console, 1, 1, 5, 3);
  put_text(console, "ab日本");  // 日 in columns 3-4; 本 would straddle the edge: it wraps
  // Five cells read back as four characters, since row_text leaves out the tail cell.
  EXPECT_EQ(row_text(console, 1, 1, 5), "ab日 ");
  EXPECT_EQ(cell_at(console, 4, 1).ch, WIDE_CHAR_TAIL);
  EXPECT_EQ(row_text(console, 2, 1, 5), "本   ");
  // Writing over half of a wide character blanks its other half.
  move_cursor(console, 4, 1);
  // Column 4 holds the tail of 日, so column 3 goes blank.
  put_text(console, "x");
  EXPECT_EQ(row_text(console, 1, 1, 5), "ab x ");
}

TEST(TextConsole, ControlCharactersNeverReachTheScreenRaw) {
  TextConsole console;
  put_text(console, std::string("a\x1b[2Jb\tc\x7f", 9));
  // Escape and DEL show as question marks, and a tab takes a single blank cell.
  EXPECT_EQ(row_text(console, 1, 1, 9), "a?[2Jb c?");
}

}  // namespace
}  // namespace lunarcal
