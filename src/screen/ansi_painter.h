// Painting the screen model onto an ANSI (VT100/xterm) terminal. The model's
// 80x25 screen stands at the terminal's top-left corner, clipped to a smaller
// terminal. Escape sequences sent:
//   ESC [ 0 m                 normal colours (attribute 15: the terminal's own)
//   ESC [ 0 ; F ; B [; 5] m   foreground F (30-37, 90-97), background B (40-47), blink
//   ESC [ 0 ; 7 m, ESC [ 0 ; 1 m   reverse video, bold: the attributes without colour
//   ESC [ H  ESC [ 2 J        home and clear, when the first page starts
//   ESC [ row ; col H         cursor position
//   ESC [ ? 25 l / h          hide / show the cursor
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/console_host.h"
#include "screen/text_console.h"

namespace lunarcal {

// What the terminal shows of the model's screen.
struct PaintedScreen {
  std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS> cells{};
  bool started = false;  // the terminal was cleared for the first page
};

struct TerminalSize {
  int columns = SCREEN_COLUMNS;
  int rows = SCREEN_ROWS;
};

// The SGR sequence of a PC attribute: PC colour order mapped to ANSI
// (blue 1 is ANSI blue, brown 6 ANSI yellow), bright foregrounds 8-15 as the
// bright ANSI colours, bit 7 as blink. In monochrome, a coloured background
// shows as reverse video (ESC [ 0 ; 7 m) and a coloured foreground as bold
// (ESC [ 0 ; 1 m), so that boxes, banners and prompts stay visible.
std::string sgr_for_attribute(std::uint8_t attribute, ColourMode mode = ColourMode::colour);

// The bytes that bring the terminal from `shown` to `console`: only the
// cells that changed, the cursor hidden while drawing and left at the
// model's cursor. Updates `shown`.
std::string paint_changes(const TextConsole& console, PaintedScreen& shown, TerminalSize size,
                          bool cursor_visible, ColourMode mode = ColourMode::colour);

}  // namespace lunarcal
