#include "screen/console.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

namespace lunarcal {
namespace {

TEST(Console, TextBeforeTheFirstClearFlowsToTheHost) {
  RecordedConsole rc;
  window_print(rc.console, "one\ntwo\n");
  EXPECT_EQ(rc.host.flowed, "one\ntwo\n");
  EXPECT_TRUE(rc.host.events.empty());
}

TEST(Console, ABellInPagedTextRingsAtOnceWithTheScreenShown) {
  RecordedConsole rc;
  clear_window(rc.console);
  window_print(rc.console, "ab\acd");
  EXPECT_EQ(rc.host.events, (std::vector<std::string>{"bell"}));
  EXPECT_EQ(rc.host.out, "\a");
  // The text is painted as the bell rings; the bell itself takes no cell.
  EXPECT_EQ(row_text(rc.host.last_presented, 1, 1, 5), "abcd ");
  EXPECT_EQ(rc.host.flowed, "");
}

}  // namespace
}  // namespace lunarcal
