// The one-time records of a reading, in reading order, across included
// files: a reminder file of millions of records meets hundreds of
// thousands of them.
#pragma once

#include <cstdint>

#include "io/growing_array.h"
#include "reminders/record_read.h"

namespace lunarcal {

// A one-time record as the reading met it. Its span runs from its key word
// to the end of its message; where the message was cut at the piece length
// and the reading found nothing in the rest of its line, to that line's end.
struct OneTimeRecord {
  RecordSpan span;
  std::uint16_t file = 0;  // 0: the reminder file; n: the n-th file included
  bool expired = false;  // its day has passed
  // A later record took its day or lead days because its own were missing,
  // so removing it would change how the file reads.
  bool needed = false;
  friend bool operator==(const OneTimeRecord&, const OneTimeRecord&) = default;
};

using OneTimeRecords = GrowingArray<OneTimeRecord>;

}  // namespace lunarcal
