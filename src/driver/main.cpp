// The lunarcal program: reads the clock, runs once and exits.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/clock.h"
#include "driver/command_line.h"
#include "driver/run.h"
#include "io/descriptor_io.h"
#include "io/file_contents.h"
#include "screen/console.h"
#include "screen/stream_host.h"
#include "screen/terminal_host.h"

namespace {

void complain(const std::string& text) { lunarcal::write_all(STDERR_FILENO, "lunarcal: " + text + "\n"); }

// Whatever ends the program, the terminal gets its modes back.
[[noreturn]] void on_terminate() {
  lunarcal::TerminalHost::restore_in_haste();
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(on_terminate);
  // A write past a file size limit then fails with an error that the rewrite
  // of the reminder file reports, instead of killing the run half way.
  std::signal(SIGXFSZ, SIG_IGN);
  const lunarcal::ClockReading now = lunarcal::read_clock();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  std::unique_ptr<lunarcal::TerminalHost> terminal;
  std::unique_ptr<lunarcal::StreamHost> stream;
  lunarcal::ConsoleHost* host = nullptr;
  // --text and --quiet keep the screen out of the run even on a terminal.
  const lunarcal::CommandLine command_line = lunarcal::parse_command_line(args);
  const bool stdout_is_terminal = isatty(STDOUT_FILENO) == 1;
  if (!command_line.plain_text && !command_line.quiet && lunarcal::TerminalHost::usable(stdout_is_terminal)) {
    terminal = std::make_unique<lunarcal::TerminalHost>(lunarcal::TerminalHost::colour_mode_of_environment());
    host = terminal.get();
  } else {
    stream = std::make_unique<lunarcal::StreamHost>(stdout_is_terminal);
    host = stream.get();
  }
  lunarcal::Console console{lunarcal::TextConsole{}, *host};
  int status = 0;
  try {
    status = lunarcal::run_lunarcal(args, now, console, lunarcal::DiskFileReader{});
  } catch (const lunarcal::RunInterrupted& interrupted) {
    // Put the terminal back, then end by the signal as if it had not been caught.
    if (terminal) terminal->restore(lunarcal::TerminalHost::Ending::interrupted);
    if (stream) stream->flush();
    std::signal(interrupted.signal_number, SIG_DFL);
    std::raise(interrupted.signal_number);
    return 128 + interrupted.signal_number;
  } catch (const std::bad_alloc&) {
    if (terminal) terminal->restore(lunarcal::TerminalHost::Ending::interrupted);
    if (stream) stream->flush();
    complain("out of memory");
    return 1;
  } catch (const std::exception& failure) {
    if (terminal) terminal->restore(lunarcal::TerminalHost::Ending::interrupted);
    if (stream) stream->flush();
    complain(failure.what());
    return 1;
  }
  if (terminal) terminal->restore();
  if (stream) stream->flush();
  // Output that never arrived is an error, as for any command.
  int stdout_error = host->stdout_error();
  if (stdout_error == 0 && close(STDOUT_FILENO) != 0 && errno != EBADF) stdout_error = errno;
  if (stdout_error != 0) {
    complain(std::string("write error: ") + std::strerror(stdout_error));
    return 1;
  }
  return status;
}
