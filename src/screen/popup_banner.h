// The centred pop-up banner and the growing and shrinking animations of the
// reminder box, all on rectangles centred on column 40 and row 13.
#pragma once

#include <string_view>

#include "screen/text_console.h"

namespace lunarcal {

struct Console;

inline constexpr int BOX_CENTRE_COLUMN = 40;
inline constexpr int BOX_CENTRE_ROW = 13;

// The corners of the rectangle of nominal `height` and `width`: an odd size
// is exact, an even one gains a row or column. Widths below -1 give
// right < left, which the console refuses.
constexpr Window centred_rectangle(int height, int width) {
  return Window{BOX_CENTRE_COLUMN - width / 2, BOX_CENTRE_ROW - height / 2,
                BOX_CENTRE_COLUMN + width / 2, BOX_CENTRE_ROW + height / 2};
}

// Clears the screen, rings the bell and shows `text` in yellow on a
// `background` rectangle of nominal `height`, then waits for a key and leaves
// the screen blank in attribute 15.
void show_popup_banner(Console& console, std::string_view text, int height, int background);

// Opens the box of nominal `height` and `width` in a series of growing frames
// coloured from `first_colour` down; returns with the box as the window and
// the last frame's attribute in force.
void grow_box(Console& console, int height, int width, int first_colour);

// Closes the box of nominal `height` and `width` in a series of shrinking
// frames; the last frame's window and attribute stay in force.
void shrink_box(Console& console, int height, int width);

}  // namespace lunarcal
