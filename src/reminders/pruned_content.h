// What pruning keeps of the reminder file: the content less the expired
// one-time records, as byte ranges of the content.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reminders/reminder_selection.h"

namespace lunarcal {

// A part of the content, in bytes: [begin, end).
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The parts of `content` that stay when the records at `expired_records` go:
// in order, apart and not empty. A record goes with its whole lines, from its
// key word to the end of its message, also where a long message was read in
// pieces; text before the key word on its line stays, and so does that
// line's end.
std::vector<ByteRange> kept_ranges(std::string_view content, const std::vector<RecordSpan>& expired_records);

// The bytes of `ranges` of `content`, one after the other.
std::string joined_ranges(std::string_view content, const std::vector<ByteRange>& ranges);

// `content` less the expired records: joined_ranges() of kept_ranges().
std::string pruned_content(std::string_view content, const std::vector<RecordSpan>& expired_records);

}  // namespace lunarcal
