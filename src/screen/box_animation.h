// The growing and shrinking animations that open and close the reminder box.
#pragma once

namespace lunarcal {

struct Console;

// Opens the box of nominal `height` and `width` in a series of growing frames
// coloured from `first_colour` down; returns with the box as the window and
// the last frame's attribute in force.
void grow_box(Console& console, int height, int width, int first_colour);

// Closes the box of nominal `height` and `width` in a series of shrinking
// frames; the last frame's window and attribute stay in force.
void shrink_box(Console& console, int height, int width);

}  // namespace lunarcal
