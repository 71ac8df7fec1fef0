/*
 * Animates a centred box by redrawing it at sizes 2 rows and 4 columns apart, with a new colour
 * and a pause for each frame.
 */
#include "screen/box_animation.h"

#include "screen/centred_rectangle.h"
#include "screen/console.h"

namespace lunarcal {
namespace {

// One animation frame: the screen wiped, then the rectangle filled.
void draw_frame(Console& console, int height, int width, int attribute) {
  // Without this wipe a shrinking box would leave the rim of the larger frame around it.
  whole_screen_blank(console);
  define_window(console, centred_rectangle(height, width));
  set_attribute(console, attribute);
  clear_window(console);
}

}  // namespace

void grow_box(Console& console, int height, int width, int first_colour) {
  int h = height;
  int w = width;
  // Steps back from the final size so that growth lands on it exactly: 8 by 31 starts at 0 by 15
  // and takes five frames.
  while (h >= 2 && w >= 2) {
    h -= 2;
    w -= 4;
  }
  for (int c = first_colour; h <= height && w <= width; h += 2, w += 4, --c) {
    draw_frame(console, h, w, c * 16 + 14);
    pause_ms(console, 100);
  }
}

void shrink_box(Console& console, int height, int width) {
  for (int h = height - 2, w = width - 4, c = 15; h >= 2 && w >= 2 && c != 0; h -= 2, w -= 4, --c) {
    draw_frame(console, h, w, c * 16 + 15);
    pause_ms(console, 100);
  }
}

}  // namespace lunarcal
