// The bytes of a file held whole in memory: read into memory that is not
// cleared before the read fills it, or, for a large file, the file's own
// pages mapped read-only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lunarcal {

class FileBytes {
 public:
  // From this size on a file is mapped, and memory read into is a mapping of
  // its own rather than the heap's.
  static constexpr std::size_t MAPPED_FROM_BYTES = 1 << 20;

  FileBytes() = default;
  FileBytes(std::string_view text);  // a copy of `text`
  FileBytes(const std::string& text) : FileBytes(std::string_view(text)) {}
  FileBytes(const char* text) : FileBytes(std::string_view(text)) {}
  ~FileBytes();
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // The first `size` bytes of the open file `fd` mapped read-only, or empty
  // where the file cannot be mapped. Another program that writes the file
  // changes these bytes too: whoever relies on them must check the file.
  static std::optional<FileBytes> map_file(int fd, std::size_t size);

  // Makes room for `capacity` bytes, keeping the content (of a mapped file,
  // a copy of it). Throws
  // std::bad_alloc when the memory cannot be had; nothing changes then.
  void reserve(std::size_t capacity);
  std::size_t capacity() const { return capacity_; }
  // The room behind the content, capacity() - size() bytes, to be filled.
  char* room() { return data_ + size_; }
  // Counts `count` more bytes of the room as content.
  void add_to_size(std::size_t count) { size_ += count; }

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  char operator[](std::size_t pos) const { return data_[pos]; }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
  friend bool operator==(const FileBytes& bytes, std::string_view text) { return bytes.view() == text; }

  // For a mapped file gone through front to back: lets the system take back
  // the memory of the pages more than a megabyte behind `pos`, a few
  // megabytes at a time, so that the file is held little at a time. What is
  // looked at there again comes back from the file. The pages just ahead of
  // `pos` are mapped at the same time. Does nothing for other memory.
  void release_behind(std::size_t pos) const;
  // Where release_behind() next has something to do: before here it does nothing.
  std::size_t next_release_at() const { return released_to_ + RELEASE_STEP + KEPT_BEHIND; }
  // Begins a new pass from the front, whose pages are given back as it goes.
  void restart_release() const { released_to_ = populated_to_ = 0; }
  // The same for all of the file's pages.
  void release_all() const;

  // For a mapped file: whether another program shortened the file while it
  // was read, so that some of these bytes were read as zeros rather than
  // the file's. What was read from them cannot be trusted then.
  bool lost_bytes() const;

  // Whether these are the pages of a mapped file.
  bool maps_file() const { return memory_ == Memory::file_mapping; }

 private:
  void release();
  // Gives back the whole pages among [begin, end) of a mapped file.
  void release_pages(std::size_t begin, std::size_t end) const;
  [[gnu::noinline]] void map_pages_ahead(std::size_t pos, std::size_t bytes) const;

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  enum class Memory { heap, anonymous_mapping, file_mapping };
  Memory memory_ = Memory::heap;
  int watch_ = -1;     // the mapping's watch slot, for a mapped file
  // The memory is given back this much at a time, and as far as this much behind the reading.
  static constexpr std::size_t RELEASE_STEP = 2 << 20, KEPT_BEHIND = 1 << 20;
  mutable std::size_t released_to_ = 0;  // the memory before here was given back
  mutable std::size_t populated_to_ = 0;  // the pages before here were mapped ahead
  bool lost_ = false;  // a copy of a mapping that had lost bytes
};

}  // namespace lunarcal
