// Reading, selecting and pruning generated reminder files of 1,000 to
// 1,000,000 records: the whole work of a run on its reminder file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "reminders/file_contents.h"
#include "reminders/reminder_file_rewrite.h"
#include "support/reminder_reading.h"

namespace {

// A reminder file of `records` records of every kind, one in eight a
// one-time record that has expired on 15 June.
std::string generated_file(int records) {
  std::string file = "14 0\n";
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 8) {
      case 0: file += "d6 " + std::to_string(1 + i % 14) + " 0 one-time record " + n + "\n"; break;
      case 1: file += "6 " + std::to_string(1 + i % 30) + " 3 dated record " + n + "\n"; break;
      case 2: file += "M " + std::to_string(1 + i % 28) + " 1 monthly record " + n + "\n"; break;
      case 3: file += "W " + std::to_string(i % 7) + " 0 weekly record " + n + "\n"; break;
      case 4: file += "- a comment line " + n + "\n"; break;
      case 5: file += "d7 " + std::to_string(1 + i % 28) + " 2 next month " + n + "\n"; break;
      case 6: file += "12 25 3 another month " + n + "\n"; break;
      default: file += "d6 " + std::to_string(16 + i % 14) + " 0 still to come " + n + "\n"; break;
    }
  }
  return file;
}

void write_calendar(const std::string& content) {
  std::ofstream("calendar", std::ios::binary | std::ios::trunc) << content;
}

void BM_ReadSelectAndPrune(benchmark::State& state) {
  const std::string content = generated_file(static_cast<int>(state.range(0)));
  char scratch[] = "/tmp/lunarcal-bench-XXXXXX";
  if (mkdtemp(scratch) == nullptr) return state.SkipWithError("mkdtemp failed");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  for (auto _ : state) {
    state.PauseTiming();
    write_calendar(content);
    state.ResumeTiming();
    const lunarcal::DiskFileReader disk;
    std::optional<lunarcal::FileContents> file = disk.load("calendar").contents;
    const lunarcal::ReminderFileReading reading =
        lunarcal::read_reminder_file(std::move(file->bytes), lunarcal::ReportDay{{1995, 6, 15}, 4}, disk);
    const std::string_view content = reading.input.content;
    const auto warning = lunarcal::prune_reminder_file(
        "calendar", "calendar.bak", content,
        lunarcal::kept_ranges(content, lunarcal::expired_records(reading.selection.done)));
    if (warning) state.SkipWithError(warning->c_str());
    benchmark::DoNotOptimize(reading.selection.done.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
  state.counters["file_MB"] = static_cast<double>(content.size()) / 1e6;
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(scratch);
}

BENCHMARK(BM_ReadSelectAndPrune)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// Long expired one-time records all on one line, each message cut right
// before the next record: pruning must not search the line once per record.
void BM_PruneOneLongLine(benchmark::State& state) {
  std::string content = "14 0\n";
  const std::string record = "d6 1 0 " + std::string(78, 'x') + " ";
  for (std::int64_t i = 0; i < state.range(0); ++i) content += record;
  for (auto _ : state) {
    const lunarcal::ReminderFileReading reading =
        lunarcal::read_reminder_file(content, lunarcal::ReportDay{{1995, 6, 15}, 4}, lunarcal::DiskFileReader{});
    const std::vector<lunarcal::ByteRange> kept =
        lunarcal::kept_ranges(reading.input.content, lunarcal::expired_records(reading.selection.done));
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
}

BENCHMARK(BM_PruneOneLongLine)->Arg(11600)->Arg(116000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
