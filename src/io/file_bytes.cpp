#include "io/file_bytes.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

namespace lunarcal {
namespace {

// From this size on a mapping of its own is cheaper than the heap.
constexpr std::size_t MAPPED_FROM_BYTES = 1 << 20;

char* new_mapping(std::size_t capacity) {
  void* memory = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  // Large pages: the read that fills the room then faults in 2 MiB at a time.
  madvise(memory, capacity, MADV_HUGEPAGE);
  return static_cast<char*>(memory);
}

}  // namespace

FileBytes::FileBytes(std::string_view text) {
  if (text.empty()) return;
  reserve(text.size());
  std::memcpy(data_, text.data(), text.size());
  size_ = text.size();
}

FileBytes::~FileBytes() { release(); }

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void FileBytes::release() {
  if (mapped_)
    munmap(data_, capacity_);
  else
    delete[] data_;
  data_ = nullptr;
  size_ = capacity_ = 0;
  mapped_ = false;
}

void FileBytes::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  const bool mapped = capacity >= MAPPED_FROM_BYTES;
  char* const memory = mapped ? new_mapping(capacity) : new (std::nothrow) char[capacity];
  if (memory == nullptr) throw std::bad_alloc();
  if (size_ != 0) std::memcpy(memory, data_, size_);
  const std::size_t size = size_;
  release();
  data_ = memory;
  size_ = size;
  capacity_ = capacity;
  mapped_ = mapped;
}

}  // namespace lunarcal
