/*
 * Requests and the stop flag reach one worker thread under the mutex, which is released while
 * fdatasync runs, so request() does not wait for the disk.
 */
#include "io/background_flush.h"

#include <unistd.h>

#include <cerrno>

namespace lunarcal {

BackgroundFlush::BackgroundFlush(int fd) : fd_(fd), thread_([this] { run(); }) {}

BackgroundFlush::~BackgroundFlush() { finish(); }

void BackgroundFlush::request() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int BackgroundFlush::finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  return error_;
}

void BackgroundFlush::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (!requested_) return;  // stopping, every request served
    // Cleared before the flush starts: a request made during it causes another flush, while
    // several made before it share one.
    requested_ = false;
    lock.unlock();
    const int error = fdatasync(fd_) == 0 ? 0 : errno;
    lock.lock();
    if (error_ == 0) error_ = error;
  }
}

}  // namespace lunarcal
