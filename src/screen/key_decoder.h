// Key decoding: which bytes read from the terminal make up one key.
#pragma once

#include <cstddef>
#include <string_view>

namespace lunarcal {

// The length of the first key in `bytes`: an escape sequence (an arrow or a
// function key: ESC [ ... final, ESC O x, or ESC and one character), one
// UTF-8 character, or one byte. `bytes` must not be empty. A sequence cut
// short at the end of `bytes` counts as one key of what there is.
std::size_t first_key_length(std::string_view bytes);

}  // namespace lunarcal
