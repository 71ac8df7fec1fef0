// The geometry that the banners and the reminder box share: rectangles
// centred on column 40 and row 13.
#pragma once

#include "screen/text_console.h"

namespace lunarcal {

inline constexpr int BOX_CENTRE_COLUMN = 40;
inline constexpr int BOX_CENTRE_ROW = 13;

// The corners of the rectangle of nominal `height` and `width`: an odd size
// is exact, an even one gains a row or column. Widths below -1 give
// right < left, which the console refuses.
constexpr Window centred_rectangle(int height, int width) {
  return Window{BOX_CENTRE_COLUMN - width / 2, BOX_CENTRE_ROW - height / 2,
                BOX_CENTRE_COLUMN + width / 2, BOX_CENTRE_ROW + height / 2};
}

}  // namespace lunarcal
