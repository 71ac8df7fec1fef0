// An array of plain values that a reading of a large file fills, hundreds
// of thousands of them: it grows by realloc(), which moves the pages of a
// large block rather than copying them into fresh ones, as a vector would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace lunarcal {

// Keeps its values in one block that push_back() enlarges through grow() when size_ reaches
// capacity_. The first size_ places hold values; the rest up to capacity_ is unused room. Each
// array owns its block: a copy fills one of its own, a move hands the block over and leaves the
// source empty, and the destructor frees it. Growth may move the block, so pointers and iterators
// taken before it must not be used after.
template <class T>
class GrowingArray {
  // realloc() carries the values along as bare bytes and free() runs no destructors, so T must
  // allow both.
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  GrowingArray() = default;
  GrowingArray(const T* first, const T* last) {
    for (; first != last; ++first) push_back(*first);
  }
  GrowingArray(std::initializer_list<T> values) : GrowingArray(values.begin(), values.end()) {}
  GrowingArray(const GrowingArray& other) : GrowingArray(other.begin(), other.end()) {}
  GrowingArray(GrowingArray&& other) noexcept
      : values_(std::exchange(other.values_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  // `other` is already a copy or a moved value; after the swaps it holds the old block and frees
  // it.
  GrowingArray& operator=(GrowingArray other) noexcept {
    std::swap(values_, other.values_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~GrowingArray() { std::free(values_); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t index) { return values_[index]; }
  const T& operator[](std::size_t index) const { return values_[index]; }
  T& front() { return values_[0]; }
  const T& front() const { return values_[0]; }
  T& back() { return values_[size_ - 1]; }
  const T& back() const { return values_[size_ - 1]; }
  T* data() { return values_; }
  const T* data() const { return values_; }
  T* begin() { return values_; }
  T* end() { return values_ + size_; }
  const T* begin() const { return values_; }
  const T* end() const { return values_ + size_; }

  void push_back(const T& value) {
    if (size_ == capacity_) grow();
    values_[size_++] = value;
  }

  friend bool operator==(const GrowingArray& a, const GrowingArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void grow() {
    // Capacities run 64, 128, 256; on the first call values_ is null and realloc() simply
    // allocates.
    const std::size_t capacity = std::max<std::size_t>(64, 2 * capacity_);
    void* const values = std::realloc(values_, capacity * sizeof(T));
    // values_ is replaced only after this test, so a failed growth leaves the old block and its
    // values in place.
    if (values == nullptr) throw std::bad_alloc();
    values_ = static_cast<T*>(values);
    capacity_ = capacity;
  }

  T* values_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace lunarcal
