/*
 * Compares the model with a record of what the terminal shows and returns the escape sequences and
 * text for the difference, updating the record on the way. Cursor moves and colour changes are
 * sent only when the tracked position or attribute no longer fits. A double-width character spans
 * a head and a tail cell, which are painted and recorded together.
 */
#include "screen/ansi_painter.h"

#include <algorithm>

#include "text/utf8.h"
#include "text/display_width.h"

namespace lunarcal {
namespace {

// Indexed by PC colour. The two orders swap the red and blue bits, so 1 becomes 4 and 6 becomes 3.
constexpr int ANSI_OF_PC_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string cursor_to(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::string sgr_for_attribute(std::uint8_t attribute, ColourMode mode) {
  if (attribute == NORMAL_ATTRIBUTE) return "\x1b[0m";
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  if (mode == ColourMode::monochrome) {
    if (background != 0) return "\x1b[0;7m";
    return foreground == 7 ? "\x1b[0m" : "\x1b[0;1m";
  }
  // The leading 0 drops blink or reverse video left by an earlier sequence. Attribute 30 is
  // foreground 14 on background 1, which gives 93 and 44.
  std::string sgr = "\x1b[0;";
  sgr += std::to_string(foreground < 8 ? 30 + ANSI_OF_PC_COLOUR[foreground]
                                       : 90 + ANSI_OF_PC_COLOUR[foreground - 8]);
  sgr += ";" + std::to_string(40 + ANSI_OF_PC_COLOUR[background]);
  if (attribute & 0x80) sgr += ";5";
  return sgr + "m";
}

std::string paint_changes(const TextConsole& console, PaintedScreen& shown, TerminalSize size,
                          bool cursor_visible, ColourMode mode) {
  std::string out = "\x1b[?25l";
  if (!shown.started) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown = PaintedScreen{};
    shown.started = true;
  }
  const int columns = std::min(size.columns, SCREEN_COLUMNS);
  const int rows = std::min(size.rows, SCREEN_ROWS);
  // No cell has position or attribute -1, so the first painted cell sends both.
  int at_column = -1, at_row = -1;  // where the terminal's cursor stands, when known
  int attribute = -1;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = cell_at(console, column, row);
      Cell& old = shown.cells[row - 1][column - 1];
      const bool wide = column < SCREEN_COLUMNS && cell_at(console, column + 1, row).ch == WIDE_CHAR_TAIL;
      // A tail can change while its head stays equal; the head must then be repainted, as it draws
      // both columns.
      const bool tail_changed = wide && shown.cells[row - 1][column] != cell_at(console, column + 1, row);
      if (cell == old && !tail_changed) continue;
      if (cell.ch == WIDE_CHAR_TAIL) {  // painted with its head
        old = cell;
        continue;
      }
      if (at_column != column || at_row != row) out += cursor_to(column, row);
      if (attribute != cell.attribute) {
        out += sgr_for_attribute(cell.attribute, mode);
        attribute = cell.attribute;
      }
      if (wide && column == columns) {
        append_utf8(out, U' ');  // half of it would stand outside the terminal
      } else {
        append_utf8(out, cell.ch);
        if (cell.mark != 0) append_utf8(out, cell.mark);
      }
      old = cell;
      // A wide character at column 10 leaves the cursor at 12. A new row fails the at_row test, so
      // the terminal's own wrapping is not relied on.
      at_column = column + (wide && column < columns ? 2 : 1);
      at_row = row;
      if (wide && column < columns) {
        shown.cells[row - 1][column] = cell_at(console, column + 1, row);
        ++column;
      }
    }
  }
  // The mode can be left out, because the normal attribute gives the same sequence in both.
  if (attribute != -1 && attribute != NORMAL_ATTRIBUTE) out += sgr_for_attribute(NORMAL_ATTRIBUTE);
  if (console.cursor_column <= columns && console.cursor_row <= rows)
    out += cursor_to(console.cursor_column, console.cursor_row);
  if (cursor_visible) out += "\x1b[?25h";
  return out;
}

}  // namespace lunarcal
