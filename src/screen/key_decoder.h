// Key decoding: which bytes read from the terminal make up one key.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lunarcal {

// The length of the first key in `bytes`: an escape sequence (an arrow or a
// function key: ESC [ ... final, ESC O x, or ESC and one character), one
// UTF-8 character, or one byte. `bytes` must not be empty. A sequence cut
// short at the end of `bytes` counts as one key of what there is.
std::size_t first_key_length(std::string_view bytes);

// Takes one key off `pending`, the bytes read beyond the last key. When none
// are pending it reads with `read_bytes(-1)`, which waits for input; when
// that gives a lone ESC, the rest of its sequence may follow a moment later,
// so it reads once more with `read_bytes(30)`. `read_bytes` returns nothing
// at the end of the input or when its wait (in milliseconds) runs out; the
// end of the input counts as a key.
void take_key(std::string& pending, const std::function<std::string(int milliseconds)>& read_bytes);

}  // namespace lunarcal
