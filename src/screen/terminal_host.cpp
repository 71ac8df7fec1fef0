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

// The modes to put back in haste, while a terminal host has them saved.
termios haste_modes{};
volatile sig_atomic_t haste_modes_saved = 0;

TerminalSize terminal_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return TerminalSize{size.ws_col, size.ws_row};
}

}  // namespace

bool TerminalHost::usable() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

ColourMode TerminalHost::colour_mode_of_environment() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? ColourMode::monochrome : ColourMode::colour;
}

TerminalHost::TerminalHost(ColourMode mode) : mode_(mode) {
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) sigaction(ENDING_SIGNALS[i], &action, &previous_actions[i]);
  }
  keys_from_terminal_ = isatty(STDIN_FILENO);
  if (keys_from_terminal_ && tcgetattr(STDIN_FILENO, &saved_modes_) == 0) {
    modes_saved_ = true;
    haste_modes = saved_modes_;
    haste_modes_saved = 1;
    const termios raw = raw_key_modes(saved_modes_);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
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
  if (wake_pipe[0] >= 0) {
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) sigaction(ENDING_SIGNALS[i], &previous_actions[i], nullptr);
    close(wake_pipe[0]);
    close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
  }
}

void TerminalHost::restore_in_haste() {
  if (haste_modes_saved == 0) return;
  haste_modes_saved = 0;
  constexpr char RESET[] = "\x1b[0m\x1b[?25h\r\n";
  [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, RESET, sizeof RESET - 1);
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
  write_all(STDOUT_FILENO, paint_changes(console, shown_, terminal_size(), cursor_visible_, mode_));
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
