// The host when standard output is no terminal (a pipe, a file, TERM unset or
// "dumb"): standard output carries exactly the bytes the run writes there,
// nothing is drawn, and no key or pause is waited for. What goes to standard
// output is gathered and written at once, before anything goes to standard
// error, when much has gathered, and at the end.
#pragma once

#include <string>

#include "screen/console_host.h"

namespace lunarcal {

class StreamHost : public ConsoleHost {
 public:
  explicit StreamHost(bool stdout_is_terminal) : stdout_is_terminal_(stdout_is_terminal) {}
  ~StreamHost() override { flush(); }
  StreamHost(const StreamHost&) = delete;
  StreamHost& operator=(const StreamHost&) = delete;
  bool stdout_is_screen() const override { return false; }
  bool stdout_is_terminal() const override { return stdout_is_terminal_; }
  void write_stdout(std::string_view bytes) override;
  void write_stderr(std::string_view bytes) override;
  void flow_text(std::string_view, std::uint8_t) override {}
  void present(const TextConsole&) override {}
  void read_key() override {}
  void pause_ms(std::uint16_t) override {}
  void set_cursor_shape(CursorShape) override {}
  // Writes what has gathered for standard output.
  void flush();
  // Of what has been written so far: flush() first.
  int stdout_error() const override { return stdout_error_; }

 private:
  void write_out(std::string_view bytes);  // to standard output, keeping the first error

  bool stdout_is_terminal_ = false;
  int stdout_error_ = 0;
  std::string pending_;  // for standard output, not yet written
};

}  // namespace lunarcal
