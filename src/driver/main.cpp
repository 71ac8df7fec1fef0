// The lunarcal program: reads the clock, runs once and exits.
#include <csignal>
#include <memory>
#include <string_view>
#include <vector>

#include "driver/clock.h"
#include "driver/run.h"
#include "reminders/file_contents.h"
#include "screen/console.h"
#include "screen/stream_host.h"
#include "screen/terminal_host.h"

int main(int argc, char** argv) {
  // A write past a file size limit then fails with an error that the rewrite
  // of the reminder file reports, instead of killing the run half way.
  std::signal(SIGXFSZ, SIG_IGN);
  const lunarcal::ClockReading now = lunarcal::read_clock();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  std::unique_ptr<lunarcal::TerminalHost> terminal;
  std::unique_ptr<lunarcal::StreamHost> stream;
  lunarcal::ConsoleHost* host = nullptr;
  if (lunarcal::TerminalHost::usable()) {
    terminal = std::make_unique<lunarcal::TerminalHost>();
    host = terminal.get();
  } else {
    stream = std::make_unique<lunarcal::StreamHost>();
    host = stream.get();
  }
  lunarcal::Console console{lunarcal::TextConsole{}, *host};
  try {
    return lunarcal::run_lunarcal(args, now, console, lunarcal::DiskFileReader{});
  } catch (const lunarcal::RunInterrupted& interrupted) {
    // Put the terminal back, then end by the signal as if it had not been caught.
    if (terminal) terminal->restore(lunarcal::TerminalHost::Ending::interrupted);
    std::signal(interrupted.signal_number, SIG_DFL);
    std::raise(interrupted.signal_number);
    return 128 + interrupted.signal_number;
  }
}
