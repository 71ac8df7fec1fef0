/*
 * Turns UTF-8 text into cells of the screen model; nothing is sent to a terminal here. put_text
 * decodes the text and handles control characters, put_char settles width and wrapping, and
 * put_cell stores the cell after blanking the rest of a wide character it would cut. They share
 * the window, cursor and attribute in TextConsole. The cursor must stay inside the window, since
 * cells are indexed without a bounds check.
 */
#include "screen/text_console.h"

#include <string>

#include "text/utf8.h"
#include "text/display_width.h"

namespace lunarcal {
namespace {

Cell& cell_ref(TextConsole& console, int column, int row) {
  return console.cells[row - 1][column - 1];
}

void scroll_window_up(TextConsole& console) {
  const Window& w = console.window;
  // Goes from the top down, so each row is copied before it is overwritten. In a one-row window
  // nothing is copied and the row is just blanked.
  for (int row = w.top; row < w.bottom; ++row)
    for (int column = w.left; column <= w.right; ++column)
      cell_ref(console, column, row) = cell_ref(console, column, row + 1);
  for (int column = w.left; column <= w.right; ++column)
    cell_ref(console, column, w.bottom) = Cell{U' ', console.attribute};
}

void line_feed(TextConsole& console) {
  console.cursor_column = console.window.left;
  if (console.cursor_row < console.window.bottom)
    ++console.cursor_row;
  else
    scroll_window_up(console);
}

// Blanks the other half of a wide character that a write at (column, row)
// is about to split.
void break_wide_char(TextConsole& console, int column, int row) {
  Cell& cell = cell_ref(console, column, row);
  if (cell.ch == WIDE_CHAR_TAIL && column > 1) cell_ref(console, column - 1, row).ch = U' ';
  if (column < SCREEN_COLUMNS && cell.ch != WIDE_CHAR_TAIL &&
      cell_ref(console, column + 1, row).ch == WIDE_CHAR_TAIL)
    cell_ref(console, column + 1, row).ch = U' ';
}

void put_cell(TextConsole& console, char32_t ch) {
  // Must come before the store, because it reads the old cell to find the other half.
  break_wide_char(console, console.cursor_column, console.cursor_row);
  cell_ref(console, console.cursor_column, console.cursor_row) = Cell{ch, console.attribute};
}

// A combining mark joins the cell written last, left of the cursor on its
// row, when that cell has none yet; a zero-width format character shows
// nothing. Neither takes a cell of its own, so that no row grows wider than
// the cells the terminal shows.
void put_zero_width(TextConsole& console, char32_t ch) {
  if (!is_combining_mark(ch) || console.cursor_column <= console.window.left) return;
  Cell* cell = &console.cells[console.cursor_row - 1][console.cursor_column - 2];
  // With the cursor at column 5, the cell written last is column 4, index 3; if that is a tail,
  // the mark goes to the character at index 2.
  if (cell->ch == WIDE_CHAR_TAIL && console.cursor_column - 3 >= 0)
    cell = &console.cells[console.cursor_row - 1][console.cursor_column - 3];
  if (cell->mark == 0 && cell->ch != U' ') cell->mark = ch;
}

void put_char(TextConsole& console, char32_t ch) {
  const Window& w = console.window;
  int columns = char_columns(ch);
  if (columns == 0) return put_zero_width(console, ch);
  // Without this, the tail would land right of the window, and past the row's end at column 80.
  if (columns == 2 && w.right == w.left) {  // no room for it anywhere in the window
    ch = U'?';
    columns = 1;
  }
  // A wide character at column 80 of the whole screen starts at column 1 of the next row instead.
  if (columns == 2 && console.cursor_column == w.right) line_feed(console);
  put_cell(console, ch);
  // The first put_cell has already blanked any old tail here, so storing the new tail does not
  // blank the character just written.
  if (columns == 2) {
    ++console.cursor_column;
    put_cell(console, WIDE_CHAR_TAIL);
  }
  // Wraps at once rather than at the next character, so filling the bottom right cell already
  // scrolls the window.
  if (console.cursor_column == w.right)
    line_feed(console);
  else
    ++console.cursor_column;
}

}  // namespace

const Cell& cell_at(const TextConsole& console, int column, int row) {
  return console.cells[row - 1][column - 1];
}

bool define_window(TextConsole& console, int left, int top, int right, int bottom) {
  if (left < 1 || left > right || right > SCREEN_COLUMNS) return false;
  if (top < 1 || top > bottom || bottom > SCREEN_ROWS) return false;
  console.window = Window{left, top, right, bottom};
  console.cursor_column = left;
  console.cursor_row = top;
  return true;
}

void set_attribute(TextConsole& console, int attribute) {
  console.attribute = static_cast<std::uint8_t>(attribute & 0xFF);
}

void clear_window(TextConsole& console) {
  const Window& w = console.window;
  for (int row = w.top; row <= w.bottom; ++row)
    for (int column = w.left; column <= w.right; ++column) {
      // Matters at the window's side edges, where a wide character may stand half outside.
      break_wide_char(console, column, row);
      cell_ref(console, column, row) = Cell{U' ', console.attribute};
    }
  console.cursor_column = w.left;
  console.cursor_row = w.top;
  console.paged = true;
  // Clearing a smaller window makes this false, even if the screen was blank before.
  console.blank = w == WHOLE_SCREEN;
}

void move_cursor(TextConsole& console, int column, int row) {
  const Window& w = console.window;
  const int screen_column = w.left + column - 1;
  const int screen_row = w.top + row - 1;
  // Both coordinates are checked before either is stored, so a rejected move leaves the cursor
  // alone. In a window from column 10 to 20, column 11 gives 20 and column 12 is ignored.
  if (screen_column < w.left || screen_column > w.right) return;
  if (screen_row < w.top || screen_row > w.bottom) return;
  console.cursor_column = screen_column;
  console.cursor_row = screen_row;
}

void put_text(TextConsole& console, std::string_view text) {
  if (!text.empty()) console.blank = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_char_length(text, pos);
    const char32_t ch = utf8_decode(text, pos, length);
    pos += length;
    switch (ch) {
      case U'\n': line_feed(console); break;
      case U'\r': console.cursor_column = console.window.left; break;
      case U'\b':
        if (console.cursor_column > console.window.left) --console.cursor_column;
        break;
      case U'\a': break;
      case U'\t': put_char(console, U' '); break;
      // NUL becomes a question mark too, so text cannot store the value of WIDE_CHAR_TAIL.
      default:
        // Other control characters would reach the terminal as commands.
        put_char(console, (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ? U'?' : ch);
    }
  }
}

std::string row_text(const TextConsole& console, int row, int column, int width) {
  std::string text;
  for (int c = column; c < column + width && c <= SCREEN_COLUMNS; ++c) {
    const Cell& cell = cell_at(console, c, row);
    if (cell.ch != WIDE_CHAR_TAIL) append_utf8(text, cell.ch);
    // The mark follows its character, the order in which UTF-8 text carries them.
    if (cell.mark != 0) append_utf8(text, cell.mark);
  }
  return text;
}

}  // namespace lunarcal
