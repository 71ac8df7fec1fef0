// Text as a JSON string, for the output that scripts read.
#pragma once

#include <string>
#include <string_view>

namespace lunarcal {

// Adds `text` to `out` as a JSON string, in quotes: a quote, a backslash,
// every control character (C0, DEL and C1) and U+2028 and U+2029 escaped,
// and each byte that is no valid UTF-8 written as U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace lunarcal
