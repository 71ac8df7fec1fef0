// printf-style formatting into a string.
#pragma once

#include <string>

namespace lunarcal {

[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

}  // namespace lunarcal
