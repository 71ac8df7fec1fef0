#include "io/file_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "io/mapping_watch.h"

namespace lunarcal {
namespace {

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
      memory_(std::exchange(other.memory_, Memory::heap)),
      watch_(std::exchange(other.watch_, -1)),
      released_to_(std::exchange(other.released_to_, 0)),
      populated_to_(std::exchange(other.populated_to_, 0)),
      lost_(std::exchange(other.lost_, false)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    memory_ = std::exchange(other.memory_, Memory::heap);
    watch_ = std::exchange(other.watch_, -1);
    released_to_ = std::exchange(other.released_to_, 0);
    populated_to_ = std::exchange(other.populated_to_, 0);
    lost_ = std::exchange(other.lost_, false);
  }
  return *this;
}

void FileBytes::release() {
  stop_watching(std::exchange(watch_, -1));
  if (memory_ == Memory::heap)
    delete[] data_;
  else
    munmap(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
  memory_ = Memory::heap;
  lost_ = false;
}

void FileBytes::reserve(std::size_t capacity) {
  if (capacity <= capacity_ && memory_ != Memory::file_mapping) return;
  capacity = std::max(capacity, size_);
  const bool mapped = capacity >= MAPPED_FROM_BYTES;
  char* const memory = mapped ? new_mapping(capacity) : new (std::nothrow) char[capacity];
  if (memory == nullptr) throw std::bad_alloc();
  if (size_ != 0) std::memcpy(memory, data_, size_);
  const std::size_t size = size_;
  const bool lost = lost_bytes();
  release();
  lost_ = lost;
  data_ = memory;
  size_ = size;
  capacity_ = capacity;
  memory_ = mapped ? Memory::anonymous_mapping : Memory::heap;
}

std::optional<FileBytes> FileBytes::map_file(int fd, std::size_t size) {
  if (size == 0) return std::nullopt;
  // Faulted in as the reading goes, front to back, so that release_pages()
  // keeps little of a large file in memory at a time.
  void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (memory == MAP_FAILED) return std::nullopt;
  madvise(memory, size, MADV_SEQUENTIAL);
  madvise(memory, size, MADV_WILLNEED);
  FileBytes bytes;
  bytes.data_ = static_cast<char*>(memory);
  bytes.size_ = bytes.capacity_ = size;
  bytes.memory_ = Memory::file_mapping;
  bytes.watch_ = watch_mapping(bytes.data_, size);
  return bytes;
}

void FileBytes::release_pages(std::size_t begin, std::size_t end) const {
  if (memory_ != Memory::file_mapping) return;
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t first = (begin + page - 1) / page * page;
  const std::size_t last = std::min(end, size_) / page * page;
  // The pages of a private mapping that were never written hold the file's
  // bytes: dropped, they are read again from the file, unchanged.
  if (first < last) madvise(data_ + first, last - first, MADV_DONTNEED);
}

void FileBytes::release_behind(std::size_t pos) const {
  if (pos < next_release_at()) return;
  release_pages(released_to_, pos - KEPT_BEHIND);
  released_to_ = pos - KEPT_BEHIND;
  map_pages_ahead(pos, RELEASE_STEP);
}

// Maps the pages of the next `bytes` after `pos` in one call, where the
// reading would fault them in 64 KiB at a time. Only advice: a kernel
// without it, or a file cut short meanwhile, leaves the pages to the faults
// of the reading, and the watch of the mapping sees a page that is gone.
void FileBytes::map_pages_ahead(std::size_t pos, std::size_t bytes) const {
#if defined(MADV_POPULATE_READ)
  if (memory_ != Memory::file_mapping) return;
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t from = std::max(pos, populated_to_) / page * page;
  const std::size_t to = std::min(size_, pos + bytes);
  if (from < to) madvise(data_ + from, to - from, MADV_POPULATE_READ);
  populated_to_ = std::max(populated_to_, to);
#else
  (void)pos;
  (void)bytes;
#endif
}

void FileBytes::release_all() const {
  release_pages(0, size_);
  released_to_ = size_;
}

bool FileBytes::lost_bytes() const { return lost_ || mapping_lost_pages(watch_); }

}  // namespace lunarcal
