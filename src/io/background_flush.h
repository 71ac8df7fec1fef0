// A file's written data sent to disk by a thread of its own while more is
// written to it, so that the fsync that makes the file durable waits only
// for the last of it. On many disks an fsync costs about as much as the
// writing itself; this lets that cost run beside the work that makes the
// data.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace lunarcal {

class BackgroundFlush {
 public:
  // For the open file `fd`, which stays open until finish() or the end of
  // this object.
  explicit BackgroundFlush(int fd);
  ~BackgroundFlush();  // waits for the flush under way
  BackgroundFlush(const BackgroundFlush&) = delete;
  BackgroundFlush& operator=(const BackgroundFlush&) = delete;

  // Asks for what has been written so far to be sent to disk; returns at once.
  void request();
  // Waits for the flushes asked for, each request served by a flush that
  // begins after it. Returns the errno of the first that
  // failed, or 0. A failure is the file's, whatever a later fsync says: the
  // system may tell an error of writing back to one flush only.
  int finish();

 private:
  void run();

  const int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;  // the last member: it starts once the others stand
};

}  // namespace lunarcal
