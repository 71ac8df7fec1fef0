// The centred pop-up banner: one line of text on a coloured rectangle, with
// a bell and a key wait.
#pragma once

#include <string_view>

namespace lunarcal {

struct Console;

// Clears the screen, rings the bell and shows `text` in yellow on a
// `background` rectangle of nominal `height`, then waits for a key and leaves
// the screen blank in attribute 15.
void show_popup_banner(Console& console, std::string_view text, int height, int background);

}  // namespace lunarcal
