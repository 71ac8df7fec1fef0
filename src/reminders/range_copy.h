// Copying byte ranges of one open file to another, read through a buffer of
// its own: a rewrite takes the kept bytes from the file itself, once the file
// is known to hold what the reading saw.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "reminders/pruned_content.h"

namespace lunarcal {

// Hands the bytes of `ranges` (in order and apart) of the open file `source`
// to `write`, up to a buffer's worth at a time. False when the file cannot be read or
// ends before a range does (errno ENODATA), or when `write` returns false.
bool copy_ranges(int source, const std::vector<ByteRange>& ranges,
                 const std::function<bool(std::string_view)>& write);

}  // namespace lunarcal
