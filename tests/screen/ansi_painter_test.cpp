#include "screen/ansi_painter.h"

#include <gtest/gtest.h>

namespace lunarcal {
namespace {

TEST(SgrForAttribute, PcColoursInAnsiOrder) {
  const std::pair<int, std::string> cases[] = {
      {NORMAL_ATTRIBUTE, "\x1b[0m"},
      {0x1E, "\x1b[0;93;44m"},   // yellow on blue
      {0x14, "\x1b[0;31;44m"},   // red on blue
      {0x40, "\x1b[0;30;41m"},   // black on red
      {0x1F, "\x1b[0;97;44m"},   // bright white on blue
      {0x06, "\x1b[0;33;40m"},   // brown is ANSI yellow
      {0xFE, "\x1b[0;93;47;5m"}, // blink bit
  };
  for (const auto& [attribute, sgr] : cases)
    EXPECT_EQ(sgr_for_attribute(static_cast<std::uint8_t>(attribute)), sgr) << attribute;
}

TEST(SgrForAttribute, MonochromeKeepsBoxesVisible) {
  const std::pair<int, std::string> cases[] = {
      {NORMAL_ATTRIBUTE, "\x1b[0m"},
      {0x1E, "\x1b[0;7m"},  // yellow on blue: reverse
      {0x40, "\x1b[0;7m"},  // black on red: reverse
      {0xFE, "\x1b[0;7m"},  // a frame of the animation
      {0x0E, "\x1b[0;1m"},  // yellow on black: bold
      {0x07, "\x1b[0m"},
  };
  for (const auto& [attribute, sgr] : cases)
    EXPECT_EQ(sgr_for_attribute(static_cast<std::uint8_t>(attribute), ColourMode::monochrome), sgr) << attribute;
}

TEST(PaintChanges, FirstPageClearsThenOnlyChangesAreSent) {
  TextConsole console;
  PaintedScreen shown;
  clear_window(console);
  EXPECT_EQ(paint_changes(console, shown, {}, true), "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[1;1H\x1b[?25h");
  define_window(console, 10, 5, 11, 6);
  set_attribute(console, 0x1E);
  put_text(console, "ab");
  // Two cells, then the cursor where the model has it (wrapped to the window's left edge).
  EXPECT_EQ(paint_changes(console, shown, {}, false), "\x1b[?25l\x1b[5;10H\x1b[0;93;44mab\x1b[0m\x1b[6;10H");
  EXPECT_EQ(paint_changes(console, shown, {}, false), "\x1b[?25l\x1b[6;10H");
}

TEST(PaintChanges, ClipsToASmallerTerminalAndKeepsWideCharactersWhole) {
  TextConsole console;
  PaintedScreen shown;
  clear_window(console);
  paint_changes(console, shown, {}, false);
  move_cursor(console, 9, 1);
  put_text(console, "x日");  // 日 in columns 10-11
  move_cursor(console, 1, 20);
  put_text(console, "hidden");
  const std::string out = paint_changes(console, shown, {10, 10}, false);
  EXPECT_NE(out.find("x "), std::string::npos);  // half a wide character would not fit
  EXPECT_EQ(out.find("日"), std::string::npos);
  EXPECT_EQ(out.find("hidden"), std::string::npos);
  const std::string wide = paint_changes(console, shown = PaintedScreen{}, {}, false);
  EXPECT_NE(wide.find("x日"), std::string::npos);
}

}  // namespace
}  // namespace lunarcal
