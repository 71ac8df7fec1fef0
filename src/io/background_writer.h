// A file written and sent to disk by a thread of its own while the caller
// makes the rest of its data. On many disks the writing and the fsync that
// makes a file durable cost about as much as making the data; this lets
// them run beside that work, so that the final fsync waits only for the
// last of it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lunarcal {

class BackgroundWriter {
 public:
  // For the open file `fd`, which stays open until finish() or the end of
  // this object.
  explicit BackgroundWriter(int fd);
  ~BackgroundWriter();  // waits for what was handed over
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Hands `bytes` over, to be written behind what was handed over before,
  // and gives back an empty buffer, one that was written before where there
  // is one, to fill next. Waits while many buffers are still to be written.
  std::string write(std::string bytes);
  // Asks for what was handed over and what the caller wrote to the file
  // itself so far to be sent to disk; returns at once. The thread only
  // starts the disk on it, and goes on writing; the caller's final fsync
  // makes the file durable.
  void flush();
  // Waits for every write and flush handed over. Returns the errno of the
  // first that failed, or 0; nothing is written behind a failed write. A
  // failed flush is the file's, whatever a later fsync says.
  int finish();
  // The errno of the first write or flush that failed so far, or 0.
  int error();

 private:
  // A piece of the work, in the order it was handed over.
  struct Job {
    std::string bytes;
    bool flush = false;  // once the bytes are written
  };
  void run();
  void hand_over(Job job);

  const int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;      // the thread: work, or the end
  std::condition_variable progress_;  // the caller: room, or all done
  std::deque<Job> jobs_;
  std::vector<std::string> spare_;  // buffers written, to be filled again
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;  // the last member: it starts once the others stand
};

}  // namespace lunarcal
