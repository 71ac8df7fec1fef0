// The one-time records of a reading, in reading order, across included
// files. A reminder file of millions of records meets hundreds of
// thousands of them: their array grows by realloc(), which moves the pages
// of a large block instead of copying them into fresh ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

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
static_assert(std::is_trivially_copyable_v<OneTimeRecord>);

class OneTimeRecords {
 public:
  OneTimeRecords() = default;
  OneTimeRecords(const OneTimeRecord* first, const OneTimeRecord* last);
  OneTimeRecords(std::initializer_list<OneTimeRecord> records) : OneTimeRecords(records.begin(), records.end()) {}
  OneTimeRecords(const OneTimeRecords& other) : OneTimeRecords(other.begin(), other.end()) {}
  OneTimeRecords(OneTimeRecords&& other) noexcept;
  OneTimeRecords& operator=(OneTimeRecords other) noexcept;
  ~OneTimeRecords();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  OneTimeRecord& operator[](std::size_t index) { return records_[index]; }
  const OneTimeRecord& operator[](std::size_t index) const { return records_[index]; }
  OneTimeRecord* begin() { return records_; }
  OneTimeRecord* end() { return records_ + size_; }
  const OneTimeRecord* begin() const { return records_; }
  const OneTimeRecord* end() const { return records_ + size_; }

  void push_back(const OneTimeRecord& record) {
    if (size_ == capacity_) grow();
    records_[size_++] = record;
  }

  friend bool operator==(const OneTimeRecords& a, const OneTimeRecords& b);

 private:
  void grow();

  OneTimeRecord* records_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace lunarcal
