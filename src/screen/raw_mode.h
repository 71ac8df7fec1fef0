// The terminal modes while the run waits for keys.
#pragma once

#include <termios.h>

namespace lunarcal {

// `modes` with keys delivered one at a time and not echoed; Ctrl-C still
// raises SIGINT, and output is processed as before.
termios raw_key_modes(const termios& modes);

}  // namespace lunarcal
