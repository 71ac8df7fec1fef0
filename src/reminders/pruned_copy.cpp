#include "reminders/pruned_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "reminders/reminder_file_rewrite.h"
#include "reminders/rewrite_leftovers.h"

namespace lunarcal {
namespace {

// Kept bytes are gathered this many at a time for one write, which a thread
// of the new file's own makes while the reading goes on.
constexpr std::size_t WRITE_BYTES = 1 << 20;

}  // namespace

bool PrunedCopy::start() {
  const std::optional<std::string> target = resolved_path(path_);
  if (!target) {
    fail();
    return false;
  }
  target_ = *target;
  token_ = rewrite_token();
  const int fd = open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat like {};
  bool made = fd >= 0 && fstat(fd, &like) == 0;
  if (made) {
    file_.emplace(target_, new_content_name(target_, token_));
    made = file_->create(like, fd) && file_->unnamed();
  }
  if (fd >= 0) close(fd);
  if (!made) fail();
  buffer_.reserve(WRITE_BYTES);
  return made;
}

void PrunedCopy::fail() {
  failed_ = true;
  file_.reset();  // an unnamed file vanishes; a named one is removed
}

bool PrunedCopy::flush() {
  if (!buffer_.empty() && !file_->write_behind(buffer_)) {
    fail();
    return false;
  }
  buffer_.clear();
  buffer_.reserve(WRITE_BYTES);
  return true;
}

void PrunedCopy::keep(std::string_view content, ByteRange range) {
  if (failed_ || (!file_ && !start())) return;
  const char* from = content.data() + range.begin;
  for (std::size_t left = range.end - range.begin; left != 0;) {
    const std::size_t taken = std::min(left, WRITE_BYTES - buffer_.size());
    buffer_.append(from, taken);
    from += taken;
    left -= taken;
    if (buffer_.size() == WRITE_BYTES && !flush()) return;
  }
}

void PrunedCopy::take(std::string_view content, const DoneItemFlags& done, std::size_t settled, std::size_t read_to) {
  if (failed_ || complete_) return;
  kept_.clear();
  pass_settled(pruning_, content, done, settled, read_to, kept_);
  for (const ByteRange& range : kept_) keep(content, range);
  // A file that failed is never made again: what went to it is lost.
  if (failed_ || pruning_.removed == 0 || settled != done.size() || read_to != content.size()) return;
  // All settled: a file whose every byte goes is made empty.
  if ((file_ || start()) && flush()) complete_ = true;
}

void pass_settled(SettledPruning& pruning, std::string_view content, const DoneItemFlags& done, std::size_t settled,
                  std::size_t read_to, std::vector<ByteRange>& kept) {
  for (; pruning.next_record < settled; ++pruning.next_record) {
    const OneTimeRecord& record = done[pruning.next_record];
    if (!is_pruned(record)) continue;
    ++pruning.removed;
    add_kept_range(kept, pass_expired_record(pruning.cursor, content, record.span));
  }
  if (pruning.removed != 0) add_kept_range(kept, keep_up_to(pruning.cursor, content, read_to));
}

}  // namespace lunarcal
