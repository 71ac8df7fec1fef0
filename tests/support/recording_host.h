// A console host for tests: it records what the run writes, waits for and
// paints, and answers key reads at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/console_host.h"

namespace lunarcal {

class RecordingHost : public ConsoleHost {
 public:
  bool stdout_is_screen() const override { return stdout_on_screen; }
  bool stdout_is_terminal() const override { return stdout_on_screen || stdout_on_terminal; }
  ColourMode colour_mode() const override { return colour; }
  void write_stdout(std::string_view bytes) override {
    out += bytes;
    for (const char ch : bytes)
      if (ch == '\a') events.push_back("bell");
  }
  void write_stderr(std::string_view bytes) override { err += bytes; }
  void flow_text(std::string_view text, std::uint8_t) override { flowed += text; }
  void present(const TextConsole& console) override { last_presented = console; }
  void read_key() override {
    if (on_key) on_key();
    ++keys;
    screens_at_keys.push_back(last_presented);
    events.push_back("key");
  }
  void pause_ms(std::uint16_t milliseconds) override {
    pauses.push_back(milliseconds);
    screens_at_pauses.push_back(last_presented);
    events.push_back("pause " + std::to_string(milliseconds));
  }
  void set_cursor_shape(CursorShape shape) override { shapes.push_back(shape); }

  bool stdout_on_screen = false;
  bool stdout_on_terminal = false;  // a terminal that the screen is not drawn on (TERM=dumb, --text)
  ColourMode colour = ColourMode::colour;
  std::function<void()> on_key;  // what happens while a key is waited for
  std::string out;
  std::string err;
  std::string flowed;
  int keys = 0;
  std::vector<int> pauses;
  std::vector<std::string> events;
  std::vector<CursorShape> shapes;
  TextConsole last_presented;
  std::vector<TextConsole> screens_at_keys;    // what the screen showed at each key wait
  std::vector<TextConsole> screens_at_pauses;  // and at each pause
};

// A console on a recording host, as tests use it.
struct RecordedConsole {
  RecordingHost host;
  Console console{TextConsole{}, host};
};

}  // namespace lunarcal
