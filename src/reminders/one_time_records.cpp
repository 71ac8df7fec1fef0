/*
 * Holds records in one realloc-grown block that a single object owns. Growth moves them as raw
 * bytes, so OneTimeRecord must stay trivially copyable.
 */
#include "reminders/one_time_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace lunarcal {

OneTimeRecords::OneTimeRecords(const OneTimeRecord* first, const OneTimeRecord* last) {
  for (; first != last; ++first) push_back(*first);
}

// The source is left null and empty, so its destructor frees nothing.
OneTimeRecords::OneTimeRecords(OneTimeRecords&& other) noexcept
    : records_(std::exchange(other.records_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

// After the swaps `other` holds the old block and frees it.
OneTimeRecords& OneTimeRecords::operator=(OneTimeRecords other) noexcept {
  std::swap(records_, other.records_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  return *this;
}

OneTimeRecords::~OneTimeRecords() { std::free(records_); }

void OneTimeRecords::grow() {
  // Capacity runs 64, 128, 256.
  const std::size_t capacity = std::max<std::size_t>(64, 2 * capacity_);
  void* const records = std::realloc(records_, capacity * sizeof(OneTimeRecord));
  // A failed realloc keeps the old block, so the members stay unchanged and valid.
  if (records == nullptr) throw std::bad_alloc();
  records_ = static_cast<OneTimeRecord*>(records);
  capacity_ = capacity;
}

bool operator==(const OneTimeRecords& a, const OneTimeRecords& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace lunarcal
