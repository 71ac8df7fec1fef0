#include "screen/popup_banner.h"

#include "screen/console.h"
#include "screen/text_width.h"

namespace lunarcal {
namespace {

bool define_window(Console& console, const Window& w) {
  return define_window(console, w.left, w.top, w.right, w.bottom);
}

void whole_screen_blank(Console& console) {
  set_attribute(console, NORMAL_ATTRIBUTE);
  define_window(console, WHOLE_SCREEN);
  clear_window(console);
}

// One animation frame: the screen wiped, then the rectangle filled.
void draw_frame(Console& console, int height, int width, int attribute) {
  whole_screen_blank(console);
  define_window(console, centred_rectangle(height, width));
  set_attribute(console, attribute);
  clear_window(console);
}

}  // namespace

void show_popup_banner(Console& console, std::string_view text, int height, int background) {
  clear_window(console);
  const int width = text_columns(text) + 6;
  pause_ms(console, 250);
  ring_bell(console);
  define_window(console, centred_rectangle(height, width));
  set_attribute(console, background * 16 + 14);
  clear_window(console);
  pause_ms(console, 100);
  move_cursor(console, 3, (height + 1) / 2);
  window_print(console, text);
  read_key(console);
  whole_screen_blank(console);
}

void grow_box(Console& console, int height, int width, int first_colour) {
  int h = height;
  int w = width;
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
