/*
 * Copies the modes with line input and echo off; a read then blocks until one byte arrives.
 */
#include "screen/raw_mode.h"

namespace lunarcal {

termios raw_key_modes(const termios& modes) {
  termios raw = modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace lunarcal
