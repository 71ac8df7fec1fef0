/*
 * Runs a reading with a sink that does two jobs at each call: it notes what was declared settled,
 * and it appends the bytes that pruning keeps. Once the reading is over, the notes are compared
 * with the final flags, which shows whether a record was called settled too early.
 */
#include "support/settled_reading.h"

#include <vector>

#include "reminders/pruned_copy.h"

namespace lunarcal {
namespace {

// What one call told: the records settled then, as they stood.
struct Told {
  std::size_t read_to = 0;
  DoneItemFlags settled;
};

// Returns the first contradiction found, or nothing when all calls agree with the final flags.
std::optional<std::string> belied(const std::vector<Told>& told, const DoneItemFlags& done, std::size_t size) {
  if (told.empty() || told.back().settled.size() != done.size() || told.back().read_to != size)
    return "the last call did not settle every record at the end";
  for (std::size_t call = 0; call < told.size(); ++call) {
    const Told& heard = told[call];
    const std::string at = " (call " + std::to_string(call) + ")";
    if (call > 0 && (heard.read_to < told[call - 1].read_to || heard.settled.size() < told[call - 1].settled.size()))
      return "a call went back on an earlier one" + at;
    for (std::size_t i = 0; i < heard.settled.size(); ++i)
      if (!(heard.settled[i] == done[i])) return "settled record " + std::to_string(i) + " changed later" + at;
    // A record not yet settled must begin at or after read_to. With read_to at 100, one beginning
    // at 90 would have had its first bytes passed before its fate was known. Only records of file
    // 0 are held to this.
    for (std::size_t i = heard.settled.size(); i < done.size(); ++i)
      if (done[i].file == 0 && done[i].span.skipped_from < heard.read_to)
        return "record " + std::to_string(i) + " begins before what was told read" + at;
  }
  return std::nullopt;
}

}  // namespace

SettledReading read_settling(const std::string& content, const ReportDay& day, const FileReader& files) {
  std::vector<Told> told;
  // Lives outside the sink because pruning carries on from one call to the next.
  SettledPruning pruning;
  std::string written;
  const SettledSink sink{
      [&](const DoneItemFlags& done, std::size_t settled, std::size_t read_to) {
        // Copies just the settled flags, as they stand now, for comparison with the final ones.
        told.push_back(Told{read_to, DoneItemFlags(done.begin(), done.begin() + static_cast<std::ptrdiff_t>(settled))});
        std::vector<ByteRange> kept;
        pass_settled(pruning, content, done, settled, read_to, kept);
        for (const ByteRange& range : kept) written.append(content, range.begin, range.end - range.begin);
      },
      1};
  SettledReading result{read_reminder_file(content, day, files, ReadingOptions{nullptr, false, &sink}), {}, {}};
  // A reading that failed leaves both written and broken empty.
  if (result.reading.selection.fatal || result.reading.selection.missing_include) return result;
  result.broken = belied(told, result.reading.selection.done, content.size());
  // Where nothing goes, nothing is written, and the file stays as it is.
  result.written = pruning.removed != 0 ? written : content;
  return result;
}

}  // namespace lunarcal
