// The help text printed when there is no reminder file to read.
#pragma once

#include <string_view>

namespace lunarcal {

inline constexpr std::string_view MISSING_FILE_HELP =
    "\a"
    "Open file error, I need file <calendar> to remind you things.\n"
    "The format of the file is: xx(month) xx(date) [message].\n"
    "xx are two integers(1,2,etc), [message] is what to be reminded.\n"
    "The program is able to remind you three days earlier.\n\n\n";

}  // namespace lunarcal
