/*
 * Shows one line of text on a centred rectangle sized to fit it, and returns after a key press.
 */
#include "screen/popup_banner.h"

#include "screen/centred_rectangle.h"
#include "screen/console.h"
#include "text/display_width.h"

namespace lunarcal {

void show_popup_banner(Console& console, std::string_view text, int height, int background) {
  clear_window(console);
  // A text of 21 columns gives 27, with two free before it and four after.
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

}  // namespace lunarcal
