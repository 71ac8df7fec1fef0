// The host on a real terminal: it paints the screen model with ANSI escapes
// (see ansi_painter.h), reads keys in raw mode without echo, and restores the
// terminal's modes, colours and cursor when the run ends, also by a signal:
// SIGINT, SIGTERM and SIGHUP end the run through RunInterrupted; the other
// signals that end a process put the terminal back in their handler and then
// take their course. Ctrl-Z puts it back before the run stops, and the run
// goes on in raw modes with the page painted again once continued.
#pragma once

#include <termios.h>

#include <string>

#include "screen/ansi_painter.h"
#include "screen/console_host.h"

namespace lunarcal {

class TerminalHost : public ConsoleHost {
 public:
  // Takes over standard output, a terminal; keys come from standard input,
  // a terminal or not.
  explicit TerminalHost(ColourMode mode = ColourMode::colour);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // True when standard output, which `stdout_is_terminal` tells of, is a
  // terminal that can show the screen: TERM is set and not "dumb".
  static bool usable(bool stdout_is_terminal);
  // Monochrome when NO_COLOR is set and not empty.
  static ColourMode colour_mode_of_environment();

  bool stdout_is_screen() const override { return true; }
  bool stdout_is_terminal() const override { return true; }
  void write_stdout(std::string_view bytes) override;
  void write_stderr(std::string_view bytes) override;
  void flow_text(std::string_view text, std::uint8_t attribute) override;
  void present(const TextConsole& console) override;
  bool shows_whole_screen() const override;
  ColourMode colour_mode() const override { return mode_; }
  void resume_flowing() override;
  void read_key() override;
  void pause_ms(std::uint16_t milliseconds) override;
  void set_cursor_shape(CursorShape shape) override;

  void check_interrupted() override;
  // Puts the terminal back as it was; safe to call more than once. A run
  // that a signal ends leaves a clean screen rather than a box in mid-air.
  enum class Ending { normal, interrupted };
  void restore(Ending ending = Ending::normal);

  // Puts back the modes of the terminal host in use, if any, with nothing
  // but system calls: for std::terminate and other ends in a hurry.
  static void restore_in_haste();

 private:
  // Paints the last page again in full, after the run was stopped and continued.
  void repaint_after_stop();
  // Waits up to `milliseconds` (-1: for ever) for a key byte; false on timeout.
  bool wait_for_input(int milliseconds);
  // The bytes that come within `milliseconds` (-1: for ever); none at the
  // end of the input or on timeout.
  std::string read_key_bytes(int milliseconds);

  ColourMode mode_;
  PaintedScreen shown_;  // started once the first page was painted
  const TextConsole* last_presented_ = nullptr;
  bool cursor_visible_ = true;
  bool keys_from_terminal_ = false;
  bool modes_saved_ = false;
  bool input_ended_ = false;
  bool restored_ = false;
  termios saved_modes_{};
  std::string pending_keys_;  // bytes read beyond the last key
};

}  // namespace lunarcal
