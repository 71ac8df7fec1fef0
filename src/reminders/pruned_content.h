// What pruning keeps of the reminder file: the content less the expired
// one-time records, as byte ranges of the content.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reminders/record_read.h"

namespace lunarcal {

// A part of the content, in bytes: [begin, end).
struct ByteRange {
  FileOffset begin = 0;
  FileOffset end = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The parts of `content` that stay when the records at `expired_records` go:
// in order, apart and not empty. A record's bytes go from its key word to the
// end of its span (see OneTimeRecord). A record alone on its lines goes with
// them, its leading blanks and line end included; text before the key word on
// its line stays, and so does that line's end. Line ends are LF, CR LF or a
// lone CR; kept bytes stay as they were. The records are looked at in their
// order; `passed(pos)`, where given, hears now and then that the bytes before
// pos will not be looked at again.
std::vector<ByteRange> kept_ranges(std::string_view content, const std::vector<RecordSpan>& expired_records,
                                   const std::function<void(std::size_t)>& passed = {});

// The same worked out record by record, in reading order, so that the kept
// bytes can be written while the reading goes on. A cursor starts at the
// beginning of the content.
struct KeptRangeCursor {
  FileOffset from = 0;          // the kept bytes not handed on yet begin here
  bool removed_before = false;  // bytes right before `from` were removed
  bool last_kept_cr = false;    // the last kept byte handed on is a CR
};

// Passes the removal of the record at `span`, which no earlier record's
// removal reaches past, and returns the kept bytes before it, which may be
// none (an empty range).
ByteRange pass_expired_record(KeptRangeCursor& cursor, std::string_view content, const RecordSpan& span);

// Adds `range` to `kept` where it holds any byte.
inline void add_kept_range(std::vector<ByteRange>& kept, ByteRange range) {
  if (range.begin != range.end) kept.push_back(range);
}

// Returns the kept bytes before `to` not handed on yet, which may be none,
// where no removal still to come begins before `to`; content.size() gives
// the rest.
ByteRange keep_up_to(KeptRangeCursor& cursor, std::string_view content, std::size_t to);

// The bytes of `ranges` of `content`, one after the other.
std::string joined_ranges(std::string_view content, const std::vector<ByteRange>& ranges);

// `content` less the expired records: joined_ranges() of kept_ranges().
std::string pruned_content(std::string_view content, const std::vector<RecordSpan>& expired_records);

}  // namespace lunarcal
