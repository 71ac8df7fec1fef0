/*
 * Checks raw_key_modes on plain termios values, so no terminal is needed.
 */
#include "screen/raw_mode.h"

#include <gtest/gtest.h>

namespace lunarcal {
namespace {

TEST(RawKeyModes, KeysComeOneAtATimeUnechoedAndCtrlCStillInterrupts) {
  termios cooked{};
  cooked.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  cooked.c_oflag = OPOST | ONLCR;
  // These differ from the 1 and 0 expected below, so modes merely copied through would fail.
  cooked.c_cc[VMIN] = 0;
  cooked.c_cc[VTIME] = 5;
  const termios raw = raw_key_modes(cooked);
  EXPECT_EQ(raw.c_lflag & ICANON, 0u);
  EXPECT_EQ(raw.c_lflag & ECHO, 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u);
  EXPECT_EQ(raw.c_oflag, cooked.c_oflag);  // line ends still come out as CR LF
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

}  // namespace
}  // namespace lunarcal
