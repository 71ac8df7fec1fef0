// The text screen as the run draws on it: the screen model together with the
// host that shows it. Every operation updates the model; the host paints it
// at the next wait, bell or flush.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/console_host.h"
#include "screen/text_console.h"

namespace lunarcal {

// Console: what the run draws on. It pairs the TextConsole, the 80x25 model
// of the screen that tests read, with the ConsoleHost that shows the model on
// a terminal (or records it in tests).
struct Console {
  TextConsole screen;
  ConsoleHost& host;
};

bool define_window(Console& console, int left, int top, int right, int bottom);
bool define_window(Console& console, const Window& window);
// The whole screen as the window, attribute 15, and cleared.
void whole_screen_blank(Console& console);
void set_attribute(Console& console, int attribute);
void clear_window(Console& console);
void move_cursor(Console& console, int column, int row);
// Writes text in the window at the cursor (see put_text). Before the first
// clear, and on a blank screen that the terminal is too small to show whole,
// the text flows from the terminal's cursor instead.
void window_print(Console& console, std::string_view text);
void read_key(Console& console);
void pause_ms(Console& console, std::uint16_t milliseconds);
// Writes the bell character (code 7) to standard output.
void ring_bell(Console& console);
void set_cursor_shape(Console& console, CursorShape shape);

// Writes to standard output; where that is the screen, through the model.
void print_stdout(Console& console, std::string_view text);
void print_stderr(Console& console, std::string_view text);
// Writes plain text to standard output, without its bell characters where
// standard output is no terminal.
void print_plain(Console& console, std::string_view text);

// False when the terminal is smaller than the 80x25 screen.
bool screen_shown_whole(const Console& console);

// Ends the run with RunInterrupted when a signal asked for it.
void check_interrupted(Console& console);

// Shows what changed on a cleared screen since the host last painted it.
void flush_screen(Console& console);

}  // namespace lunarcal
