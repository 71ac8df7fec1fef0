#include "screen/box_animation.h"

#include <gtest/gtest.h>

#include "screen/centred_rectangle.h"
#include "support/recording_host.h"

namespace lunarcal {
namespace {

TEST(CentredRectangle, NominalSizes) {
  EXPECT_EQ(centred_rectangle(5, 30), (Window{25, 11, 55, 15}));
  EXPECT_EQ(centred_rectangle(8, 31), (Window{25, 9, 55, 17}));
  EXPECT_EQ(centred_rectangle(0, -1), (Window{40, 13, 40, 13}));
  EXPECT_EQ(centred_rectangle(0, 1), (Window{40, 13, 40, 13}));
  EXPECT_LT(centred_rectangle(0, -2).right, centred_rectangle(0, -2).left);
}

struct Frame {
  Window window;
  int attribute;
};

std::vector<Frame> frames(const RecordingHost& host) {
  std::vector<Frame> list;
  for (const TextConsole& screen : host.screens_at_pauses) list.push_back({screen.window, screen.attribute});
  return list;
}

void expect_frames(const std::vector<Frame>& actual, const std::vector<Frame>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].window, expected[i].window) << "frame " << i;
    EXPECT_EQ(actual[i].attribute, expected[i].attribute) << "frame " << i;
  }
}

TEST(BoxAnimation, GrowingFramesOfTheBoxOfHeight8Width31) {
  RecordedConsole rc;
  grow_box(rc.console, 8, 31, 15);
  expect_frames(frames(rc.host), {{{33, 13, 47, 13}, 0xFE},
                                  {{31, 12, 49, 14}, 0xEE},
                                  {{29, 11, 51, 15}, 0xDE},
                                  {{27, 10, 53, 16}, 0xCE},
                                  {{25, 9, 55, 17}, 0xBE}});
  EXPECT_EQ(rc.host.pauses, (std::vector<int>{100, 100, 100, 100, 100}));
  // Each frame shows the rectangle alone on a wiped screen.
  const TextConsole& second = rc.host.screens_at_pauses[1];
  EXPECT_EQ(cell_at(second, 31, 12).attribute, 0xEE);
  EXPECT_EQ(cell_at(second, 33, 13).attribute, 0xEE);
  EXPECT_EQ(cell_at(second, 30, 12).attribute, NORMAL_ATTRIBUTE);
  EXPECT_EQ(rc.console.screen.window, (Window{25, 9, 55, 17}));
  EXPECT_EQ(rc.console.screen.attribute, 0xBE);
}

TEST(BoxAnimation, ShrinkingFramesOfTheBoxOfHeight8Width31) {
  RecordedConsole rc;
  shrink_box(rc.console, 8, 31);
  expect_frames(frames(rc.host), {{{27, 10, 53, 16}, 0xFF}, {{29, 11, 51, 15}, 0xEF}, {{31, 12, 49, 14}, 0xDF}});
}

TEST(BoxAnimation, RefusedFramesFillTheWholeScreen) {
  {  // Width 2 more than a multiple of 4 and a tall box: the series starts at width -2.
    RecordedConsole rc;
    grow_box(rc.console, 10, 18, 9);
    const std::vector<Frame> f = frames(rc.host);
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0].window, WHOLE_SCREEN);
    EXPECT_EQ(cell_at(rc.host.screens_at_pauses[0], 1, 1).attribute, 9 * 16 + 14);
    EXPECT_EQ(f[1].window, centred_rectangle(2, 2));
  }
  {  // Taller than the screen: the last frame fills it, and the window stays whole.
    RecordedConsole rc;
    grow_box(rc.console, 27, 31, 15);
    EXPECT_EQ(rc.console.screen.window, WHOLE_SCREEN);
  }
  {  // A box too small to shrink draws no frame.
    RecordedConsole rc;
    shrink_box(rc.console, 3, 40);
    shrink_box(rc.console, 10, 5);
    EXPECT_TRUE(rc.host.pauses.empty());
  }
  {  // A box too small to grow gets one frame at its size.
    RecordedConsole rc;
    grow_box(rc.console, 1, 31, 15);
    EXPECT_EQ(frames(rc.host).size(), 1u);
  }
}

}  // namespace
}  // namespace lunarcal
