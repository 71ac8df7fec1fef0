#include "screen/console.h"

#include <string>

namespace lunarcal {

// Changes of a cleared screen reach the host at the waits, the bell and
// flush_screen(), so that each frame is painted whole.
void flush_screen(Console& console) {
  if (console.screen.paged) console.host.present(console.screen);
}

bool define_window(Console& console, int left, int top, int right, int bottom) {
  return define_window(console.screen, left, top, right, bottom);
}

bool define_window(Console& console, const Window& w) {
  return define_window(console, w.left, w.top, w.right, w.bottom);
}

void whole_screen_blank(Console& console) {
  set_attribute(console, NORMAL_ATTRIBUTE);
  define_window(console, WHOLE_SCREEN);
  clear_window(console);
}

void set_attribute(Console& console, int attribute) { set_attribute(console.screen, attribute); }

void clear_window(Console& console) { clear_window(console.screen); }

void move_cursor(Console& console, int column, int row) { move_cursor(console.screen, column, row); }

void window_print(Console& console, std::string_view text) {
  // On a terminal too small for the page, text on a blank screen flows as
  // ordinary output does, so that the terminal wraps it instead of cutting it.
  if (console.screen.paged && console.screen.blank && !console.host.shows_whole_screen() &&
      console.screen.window == WHOLE_SCREEN) {
    console.screen.paged = false;
    console.host.resume_flowing();
  }
  put_text(console.screen, text);
  if (!console.screen.paged) {
    console.host.flow_text(text, console.screen.attribute);
    return;
  }
  for (const char ch : text)
    if (ch == '\a') ring_bell(console);
}

void read_key(Console& console) {
  flush_screen(console);
  console.host.read_key();
}

void pause_ms(Console& console, std::uint16_t milliseconds) {
  flush_screen(console);
  console.host.pause_ms(milliseconds);
}

void ring_bell(Console& console) {
  flush_screen(console);
  console.host.write_stdout("\a");
}

void set_cursor_shape(Console& console, CursorShape shape) {
  console.screen.cursor_shape = shape;
  flush_screen(console);
  console.host.set_cursor_shape(shape);
}

void print_stdout(Console& console, std::string_view text) {
  if (console.host.stdout_is_screen())
    window_print(console, text);
  else
    console.host.write_stdout(text);
}

bool screen_shown_whole(const Console& console) { return console.host.shows_whole_screen(); }

void print_plain(Console& console, std::string_view text) {
  if (console.host.stdout_is_terminal() || text.find('\a') == std::string_view::npos) return print_stdout(console, text);
  std::string quiet(text);
  std::erase(quiet, '\a');
  print_stdout(console, quiet);
}

void check_interrupted(Console& console) { console.host.check_interrupted(); }

void print_stderr(Console& console, std::string_view text) {
  flush_screen(console);
  console.host.write_stderr(text);
}

}  // namespace lunarcal
