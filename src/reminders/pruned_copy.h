// The new content of the reminder file, written while the reading goes on:
// the kept bytes go into an unnamed file beside it as soon as the reading
// has settled them, so that pruning makes no second pass over the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reminders/pruned_content.h"
#include "reminders/reminder_selection.h"
#include "reminders/replacement_file.h"

namespace lunarcal {

// How far the kept bytes have been worked out while the reading goes on.
struct SettledPruning {
  KeptRangeCursor cursor;
  std::size_t next_record = 0;  // the first one-time record not looked at yet
  std::size_t removed = 0;      // the records that go, so far
};

// Adds to `kept` the kept ranges of `content` that what the reading settled
// (see SettledSink) allows; none until the first record that goes is settled.
void pass_settled(SettledPruning& pruning, std::string_view content, const DoneItemFlags& done, std::size_t settled,
                  std::size_t read_to, std::vector<ByteRange>& kept);

class PrunedCopy {
 public:
  // For the reminder file at `path`. Its symbolic links are followed, and the
  // token of the rewrite drawn, only once there is something to write.
  explicit PrunedCopy(std::string path) : path_(std::move(path)) {}
  PrunedCopy(const PrunedCopy&) = delete;
  PrunedCopy& operator=(const PrunedCopy&) = delete;

  // Takes what the reading settled (see SettledSink) and writes the kept
  // bytes of `content` before `read_to`. The file is made when the first
  // record to go is settled; until then nothing is written.
  void take(std::string_view content, const DoneItemFlags& done, std::size_t settled, std::size_t read_to);

  // The new file holds the content less its expired records: the reading
  // settled them all, at least one went, and every write went through. Only
  // an unnamed file is written ahead of the rewrite, since another run could
  // take a named one for a leftover of a killed run.
  bool ready() const { return complete_ && file_.has_value(); }

  // The records that the new file leaves out.
  std::size_t removed() const { return pruning_.removed; }
  const std::string& target() const { return target_; }
  const std::string& token() const { return token_; }  // of the rewrite that uses the file
  ReplacementFile& file() { return *file_; }

 private:
  bool start();
  void keep(std::string_view content, ByteRange range);
  bool flush();
  void fail();

  std::string path_;
  std::string target_;  // the file that path_ names
  std::string token_;
  std::optional<ReplacementFile> file_;
  SettledPruning pruning_;
  std::vector<ByteRange> kept_;  // what one call settled
  std::string buffer_;           // kept bytes gathered for one write
  bool failed_ = false;
  bool complete_ = false;
};

}  // namespace lunarcal
