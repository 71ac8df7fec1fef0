// The lunarcal program: reads the clock, runs once and exits.
#include <csignal>
#include <string_view>
#include <vector>

#include "driver/clock.h"
#include "driver/run.h"
#include "screen/console.h"
#include "screen/stream_host.h"

int main(int argc, char** argv) {
  // A write past a file size limit then fails with an error that the rewrite
  // of the reminder file reports, instead of killing the run.
  std::signal(SIGXFSZ, SIG_IGN);
  const lunarcal::ClockReading now = lunarcal::read_clock();
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  lunarcal::StreamHost host;
  lunarcal::Console console{lunarcal::TextConsole{}, host};
  return lunarcal::run_lunarcal(args, now, console);
}
