#include "io/background_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "io/descriptor_io.h"

namespace lunarcal {
namespace {

// Buffers waiting to be written before a caller that hands over another one
// waits for room: enough to ride out a flush, few enough to keep the memory
// small.
constexpr std::size_t MOST_WAITING = 4;

// Starts the disk on every byte written to `fd` so far, and waits for no
// more than that: the thread goes on writing while the disk works. Only the
// final fsync makes the file durable, and it tells what the writing back
// met. A system without the call leaves it all to that fsync.
bool start_writing_back(int fd) {
  return sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || errno == ENOSYS;
}

}  // namespace

BackgroundWriter::BackgroundWriter(int fd) : fd_(fd), thread_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() { finish(); }

void BackgroundWriter::hand_over(Job job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::string BackgroundWriter::write(std::string bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  progress_.wait(lock, [this] { return jobs_.size() < MOST_WAITING; });
  std::string spare;
  if (!spare_.empty()) {
    spare = std::move(spare_.back());
    spare_.pop_back();
  }
  jobs_.push_back(Job{std::move(bytes), false});
  lock.unlock();
  wake_.notify_one();
  return spare;
}

void BackgroundWriter::flush() { hand_over(Job{{}, true}); }

int BackgroundWriter::error() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

int BackgroundWriter::finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  return error_;
}

void BackgroundWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty()) return;  // stopping, every job done
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    const bool failed = error_ != 0;
    lock.unlock();
    progress_.notify_one();
    int error = 0;
    if (!failed && !write_all(fd_, job.bytes)) error = errno;
    if (!failed && error == 0 && job.flush && !start_writing_back(fd_)) error = errno;
    job.bytes.clear();
    lock.lock();
    if (error_ == 0) error_ = error;
    if (job.bytes.capacity() != 0 && spare_.size() < MOST_WAITING) spare_.push_back(std::move(job.bytes));
  }
}

}  // namespace lunarcal
