#include "screen/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "screen/key_decoder.h"
#include "io/descriptor_io.h"
#include "screen/raw_mode.h"

namespace lunarcal {
namespace {

// The signals that end a run; their handler only records the signal and
// wakes the wait through a pipe.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t received_signal = 0;
int wake_pipe[2] = {-1, -1};
struct sigaction previous_actions[std::size(ENDING_SIGNALS)];

void on_ending_signal(int signal_number) {
  const int saved_errno = errno;
  received_signal = signal_number;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

// The modes to put back in haste, while a terminal host has them saved, and
// the raw modes it runs in.
termios haste_modes{};
termios haste_raw_modes{};
volatile sig_atomic_t haste_modes_saved = 0;
volatile sig_atomic_t haste_screen_painted = 0;  // a page stands on the screen
volatile sig_atomic_t resumed = 0;              // continued after a stop: the screen needs painting again

// The signals whose default action ends the process at once, with no chance
// for the run to put the terminal back on its way out: their handler puts
// it back, then lets the signal do what it would have done.
constexpr int FATAL_SIGNALS[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGABRT, SIGSEGV,
                                 SIGFPE,  SIGILL,  SIGXCPU, SIGVTALRM, SIGPROF};
struct sigaction previous_fatal_actions[std::size(FATAL_SIGNALS)];
struct sigaction previous_stop_action;

void write_in_haste(const char* text) {
  [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
}

void on_fatal_signal(int signal_number) {
  TerminalHost::restore_in_haste();
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered once this handler returns
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  // The terminal as the shell expects it while the run is stopped.
  if (haste_screen_painted != 0) write_in_haste("\x1b[0m\x1b[H\x1b[2J");
  write_in_haste("\x1b[0m\x1b[?25h");
  if (haste_modes_saved != 0) tcsetattr(STDIN_FILENO, TCSANOW, &haste_modes);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t just_stop;
  sigemptyset(&just_stop);
  sigaddset(&just_stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just_stop, nullptr);
  raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &ours, nullptr);
  if (haste_modes_saved != 0) tcsetattr(STDIN_FILENO, TCSANOW, &haste_raw_modes);
  resumed = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

TerminalSize terminal_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return TerminalSize{size.ws_col, size.ws_row};
}

}  // namespace

bool TerminalHost::usable(bool stdout_is_terminal) {
  const char* term = std::getenv("TERM");
  return stdout_is_terminal && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

ColourMode TerminalHost::colour_mode_of_environment() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? ColourMode::monochrome : ColourMode::colour;
}

TerminalHost::TerminalHost(ColourMode mode) : mode_(mode) {
  keys_from_terminal_ = isatty(STDIN_FILENO);
  if (keys_from_terminal_ && tcgetattr(STDIN_FILENO, &saved_modes_) == 0) {
    modes_saved_ = true;
    haste_modes = saved_modes_;
    haste_raw_modes = raw_key_modes(saved_modes_);
    haste_modes_saved = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &haste_raw_modes);
  }
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) sigaction(ENDING_SIGNALS[i], &action, &previous_actions[i]);
    action.sa_handler = on_fatal_signal;
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
      sigaction(FATAL_SIGNALS[i], &action, &previous_fatal_actions[i]);
    action.sa_handler = on_stop_signal;
    sigaction(SIGTSTP, &action, &previous_stop_action);
  }
}

TerminalHost::~TerminalHost() { restore(); }

void TerminalHost::restore(Ending ending) {
  if (restored_) return;
  restored_ = true;
  if (ending == Ending::interrupted && shown_.started) write_all(STDOUT_FILENO, "\x1b[0m\x1b[H\x1b[2J");
  write_all(STDOUT_FILENO, "\x1b[0m\x1b[?25h");
  if (modes_saved_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes_);
  haste_modes_saved = 0;
  haste_screen_painted = 0;
  if (wake_pipe[0] >= 0) {
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) sigaction(ENDING_SIGNALS[i], &previous_actions[i], nullptr);
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
      sigaction(FATAL_SIGNALS[i], &previous_fatal_actions[i], nullptr);
    sigaction(SIGTSTP, &previous_stop_action, nullptr);
    close(wake_pipe[0]);
    close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
  }
}

void TerminalHost::restore_in_haste() {
  // A box in mid-air goes: the screen is cleared where a page stood.
  if (haste_screen_painted != 0) write_in_haste("\x1b[0m\x1b[H\x1b[2J");
  haste_screen_painted = 0;
  write_in_haste("\x1b[0m\x1b[?25h");
  if (haste_modes_saved == 0) return;
  haste_modes_saved = 0;
  write_in_haste("\r\n");
  tcsetattr(STDIN_FILENO, TCSANOW, &haste_modes);
}

void TerminalHost::check_interrupted() {
  if (received_signal != 0) throw RunInterrupted{received_signal};
}

void TerminalHost::write_stdout(std::string_view bytes) { write_all(STDOUT_FILENO, bytes); }

void TerminalHost::write_stderr(std::string_view bytes) { write_all(STDERR_FILENO, bytes); }

void TerminalHost::flow_text(std::string_view text, std::uint8_t attribute) {
  // Colours end before each line end, so that no colour runs to the edge.
  std::string out;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    if (!line.empty()) {
      if (attribute != NORMAL_ATTRIBUTE) out += sgr_for_attribute(attribute, mode_);
      // A name from the reminder file may hold control characters; none reach
      // the terminal but the bell.
      for (const char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        out += (byte < 0x20 && ch != '\a' && ch != '\t') || byte == 0x7F ? '?' : ch;
      }
      if (attribute != NORMAL_ATTRIBUTE) out += sgr_for_attribute(NORMAL_ATTRIBUTE);
    }
    if (newline == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(newline + 1);
  }
  write_all(STDOUT_FILENO, out);
}

void TerminalHost::present(const TextConsole& console) {
  last_presented_ = &console;
  write_all(STDOUT_FILENO, paint_changes(console, shown_, terminal_size(), cursor_visible_, mode_));
  if (shown_.started) haste_screen_painted = 1;
}

void TerminalHost::repaint_after_stop() {
  resumed = 0;
  if (last_presented_ == nullptr || !shown_.started) return;
  shown_ = PaintedScreen{};
  write_all(STDOUT_FILENO, cursor_visible_ ? "\x1b[?25h" : "\x1b[?25l");
  present(*last_presented_);
}

bool TerminalHost::shows_whole_screen() const {
  const TerminalSize size = terminal_size();
  return size.columns >= SCREEN_COLUMNS && size.rows >= SCREEN_ROWS;
}

void TerminalHost::resume_flowing() {
  shown_ = PaintedScreen{};
  write_all(STDOUT_FILENO, "\x1b[0m\x1b[H\x1b[2J");
}

bool TerminalHost::wait_for_input(int milliseconds) {
  // Timeouts are left to poll() alone: a clock read here could be a faked one
  // that never moves.
  while (true) {
    check_interrupted();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    const int ready = poll(fds, wake_pipe[0] >= 0 ? 2 : 1, milliseconds);
    check_interrupted();
    if (resumed != 0) {
      // Continued after a stop: the key wait goes on, in raw modes again.
      char drained[16];
      while (read(wake_pipe[0], drained, sizeof drained) > 0) {
      }
      repaint_after_stop();
      continue;
    }
    if (ready < 0 && errno == EINTR && milliseconds < 0) continue;
    if (ready <= 0) return ready < 0 && errno != EINTR;  // a broken input ends the wait, never hangs it
    if (fds[0].revents != 0) return true;
  }
}

std::string TerminalHost::read_key_bytes(int milliseconds) {
  if (input_ended_ || !wait_for_input(milliseconds)) return {};
  char buffer[64];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    input_ended_ = true;  // the end of the input counts as a key
    return {};
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

void TerminalHost::read_key() {
  take_key(pending_keys_, [this](int milliseconds) { return read_key_bytes(milliseconds); });
  check_interrupted();
}

void TerminalHost::pause_ms(std::uint16_t milliseconds) {
  check_interrupted();
  pollfd fd{wake_pipe[0], POLLIN, 0};
  poll(&fd, wake_pipe[0] >= 0 ? 1 : 0, milliseconds);
  check_interrupted();
}

void TerminalHost::set_cursor_shape(CursorShape shape) {
  cursor_visible_ = shape != HIDDEN_CURSOR;
  write_all(STDOUT_FILENO, cursor_visible_ ? "\x1b[?25h" : "\x1b[?25l");
}

}  // namespace lunarcal
