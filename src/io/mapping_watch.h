// Another program may shorten a file while it is mapped and read. A read of
// a page the file no longer has would then end the run with SIGBUS. While a
// mapping is watched, such a page reads as zeros instead, and the mapping is
// marked: what was read from it can no longer be trusted.
#pragma once

#include <cstddef>

namespace lunarcal {

// Starts watching the mapping [begin, begin + size). Returns its slot, or -1
// when every slot is taken (that mapping is then not watched).
int watch_mapping(const char* begin, std::size_t size);

// Stops watching the mapping of `slot` (nothing for -1), before it is unmapped.
void stop_watching(int slot);

// Whether a page of the mapping of `slot` was gone when it was read.
bool mapping_lost_pages(int slot);

}  // namespace lunarcal
