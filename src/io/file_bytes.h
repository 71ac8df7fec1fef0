// The bytes of a file read whole into memory, in memory that is not cleared
// before a read fills it. A large file gets a mapping of its own, taken in
// large pages where the system offers them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lunarcal {

class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(std::string_view text);  // a copy of `text`
  FileBytes(const std::string& text) : FileBytes(std::string_view(text)) {}
  FileBytes(const char* text) : FileBytes(std::string_view(text)) {}
  ~FileBytes();
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Makes room for `capacity` bytes, keeping the content. Throws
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

 private:
  void release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool mapped_ = false;  // data_ is a mapping, else from new[]
};

}  // namespace lunarcal
