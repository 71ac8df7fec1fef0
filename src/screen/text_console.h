// The text screen: 80 columns by 25 rows of cells, each a character and a PC
// attribute byte (bits 0-3 foreground, 4-6 background, 7 blink), with one
// current window, attribute and cursor. This model is the truth of what the
// screen shows; a terminal host paints it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lunarcal {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;
inline constexpr std::uint8_t NORMAL_ATTRIBUTE = 15;  // bright white on black

// The right half of a wide character holds this instead of a character.
inline constexpr char32_t WIDE_CHAR_TAIL = 0;

struct Cell {
  char32_t ch = U' ';
  std::uint8_t attribute = NORMAL_ATTRIBUTE;
  char32_t mark = 0;  // a combining mark that stands on ch, or none
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Inclusive corners in 1-based screen coordinates.
struct Window {
  int left = 1;
  int top = 1;
  int right = SCREEN_COLUMNS;
  int bottom = SCREEN_ROWS;
  friend bool operator==(const Window&, const Window&) = default;
};

inline constexpr Window WHOLE_SCREEN{};

struct CursorShape {
  int start_line = 14;
  int end_line = 14;
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

inline constexpr CursorShape HIDDEN_CURSOR{0, 0};
inline constexpr CursorShape NORMAL_CURSOR{14, 14};

// TextConsole: the screen model alone, plain cells and a cursor with no
// output of its own; a Console draws on it and a ConsoleHost shows it.
struct TextConsole {
  std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS> cells{};  // [row - 1][column - 1]
  Window window;
  std::uint8_t attribute = NORMAL_ATTRIBUTE;
  int cursor_column = 1;  // screen coordinates, always inside the window
  int cursor_row = 1;
  CursorShape cursor_shape;
  // Set by the first clear: from then on positions are absolute. Before it,
  // text flows from wherever the terminal's cursor stood when the run began.
  bool paged = false;
  // The whole screen was cleared and nothing written since.
  bool blank = false;
};

// The cell at screen column `column` and row `row` (1-based).
const Cell& cell_at(const TextConsole& console, int column, int row);

// Makes (left, top, right, bottom) the window and puts the cursor in its
// top-left corner, when 1 <= left <= right <= 80 and 1 <= top <= bottom <= 25;
// otherwise changes nothing and returns false.
bool define_window(TextConsole& console, int left, int top, int right, int bottom);

// Uses the low 8 bits of `attribute` for all later writing and clearing.
void set_attribute(TextConsole& console, int attribute);

// Fills the window with blanks in the current attribute; the cursor goes to
// its top-left corner.
void clear_window(TextConsole& console);

// Moves the cursor to (column, row) counted from the window's top-left
// corner as (1, 1); ignored outside the window.
void move_cursor(TextConsole& console, int column, int row);

// Writes UTF-8 text at the cursor in the current attribute. Writing wraps
// after the window's last column and at a line feed to the left edge of the
// next row, scrolling the window up from its bottom row; a carriage return
// goes to the left edge, a backspace one column left (not past the edge); a
// bell writes nothing. A wide character takes two cells and never straddles
// the right edge.
void put_text(TextConsole& console, std::string_view text);

// The characters of screen row `row` from `column` on, `width` cells, as UTF-8
// (a wide character once).
std::string row_text(const TextConsole& console, int row, int column = 1,
                     int width = SCREEN_COLUMNS);

}  // namespace lunarcal
