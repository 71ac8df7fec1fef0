// The host services behind the text screen: standard output and error, the
// painting of the screen model, key reads, pauses and the cursor shape. A
// terminal implements them for real; tests record them.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/text_console.h"

namespace lunarcal {

// Whether colours may be sent; NO_COLOR in the environment asks for none.
enum class ColourMode { colour, monochrome };

// ConsoleHost: the seam between the screen model and the outside world. It
// holds no cells itself; it paints a TextConsole it is given, writes the
// output streams and waits for keys and pauses.
class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;

  // True when standard output shows on the screen, so that what the run
  // prints there flows through the screen model.
  virtual bool stdout_is_screen() const = 0;
  // True when standard output is a terminal, whether or not the screen is
  // drawn on it: only a terminal gets bell characters.
  virtual bool stdout_is_terminal() const = 0;
  virtual void write_stdout(std::string_view bytes) = 0;
  virtual void write_stderr(std::string_view bytes) = 0;

  // Text written before the screen was first cleared, in `attribute`: it
  // flows from wherever the terminal's cursor stands.
  virtual void flow_text(std::string_view text, std::uint8_t attribute) = 0;
  // Shows the model's cells once the screen has been cleared.
  virtual void present(const TextConsole& console) = 0;
  // False when the terminal is smaller than the model's 80x25 screen, so that
  // a page painted on it is cut.
  virtual bool shows_whole_screen() const { return true; }
  // The screen is blank again and text flows from the cursor once more; the
  // next page is painted from a cleared terminal.
  virtual void resume_flowing() {}

  // Waits for one key. May throw RunInterrupted.
  virtual void read_key() = 0;
  // Waits `milliseconds`. May throw RunInterrupted.
  virtual void pause_ms(std::uint16_t milliseconds) = 0;
  virtual void set_cursor_shape(CursorShape shape) = 0;
  // Throws RunInterrupted when a signal has asked the run to end.
  virtual void check_interrupted() {}
  // Whether the screen shows colours (only where it is drawn at all).
  virtual ColourMode colour_mode() const { return ColourMode::colour; }
  // The errno of the first write to standard output that failed, or 0.
  virtual int stdout_error() const { return 0; }
};

// Thrown by a wait that a signal ended; the run then stops and prunes nothing.
struct RunInterrupted {
  int signal_number;
};

}  // namespace lunarcal
