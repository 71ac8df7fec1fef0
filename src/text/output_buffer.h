// Output gathered and handed on a piece at a time, so that a long agenda or
// export never stands in memory whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lunarcal {

// Takes the output a piece at a time.
using OutputSink = std::function<void(std::string_view)>;

class OutputBuffer {
 public:
  explicit OutputBuffer(const OutputSink& write) : write_(write) {}
  ~OutputBuffer() { flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // What is added to is handed on once 64 KiB have gathered: a pipe's
  // buffer, and little enough memory that the buffer is reused, not grown.
  std::string& text() { return text_; }
  void line_done() {
    constexpr std::size_t WRITE_EVERY = 64 << 10;
    if (text_.size() >= WRITE_EVERY) flush();
  }
  void flush() {
    if (!text_.empty()) write_(text_);
    text_.clear();
  }

 private:
  const OutputSink& write_;
  std::string text_;
};

}  // namespace lunarcal
