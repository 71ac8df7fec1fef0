// Reading, selecting and pruning reminder files of the benchmark record mix,
// 1,000 to 1,000,000 records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "io/file_contents.h"
#include "reminders/reminder_file_rewrite.h"
#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"
#include "workload_mix.h"

namespace {

void write_calendar(const std::string& content) {
  std::ofstream("calendar", std::ios::binary | std::ios::trunc) << content;
}

// The reader alone on the record mix held in memory: its throughput in MB/s.
void BM_ReadAndSelect(benchmark::State& state, lunarcal_bench::Mix mix) {
  const std::string content =
      lunarcal_bench::workload_file(lunarcal_bench::Dialect::lunarcal, mix, state.range(0));
  const lunarcal::MemoryFileReader no_includes;
  for (auto _ : state) {
    // The copy of the content into fresh memory, and its release, are no
    // part of the reading: at 1M records they would cost a third as much.
    state.PauseTiming();
    lunarcal::FileBytes bytes(content);
    std::optional<lunarcal::ReminderFileReading> reading;
    state.ResumeTiming();
    reading = lunarcal::read_reminder_file(std::move(bytes), lunarcal::ReportDay{{1995, 6, 15}, 4}, no_includes);
    benchmark::DoNotOptimize(reading->selection.list.entries.size());
    state.PauseTiming();
    reading.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
  state.counters["file_MB"] = static_cast<double>(content.size()) / 1e6;
}

BENCHMARK_CAPTURE(BM_ReadAndSelect, read_mix, lunarcal_bench::Mix::read)
    ->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAndSelect, prune_mix, lunarcal_bench::Mix::prune)
    ->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// Reading from disk, selecting and pruning 1 in 4 records of the prune mix:
// the whole work of a run on its reminder file.
void BM_ReadSelectAndPrune(benchmark::State& state) {
  const std::string content =
      lunarcal_bench::workload_file(lunarcal_bench::Dialect::lunarcal, lunarcal_bench::Mix::prune, state.range(0));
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
    const std::optional<lunarcal::FileStamp> stamp = file->stamp;
    const lunarcal::ReminderFileReading reading =
        lunarcal::read_reminder_file(std::move(file->bytes), lunarcal::ReportDay{{1995, 6, 15}, 4}, disk);
    const std::string_view content = reading.input.content;
    const lunarcal::PruneOutcome outcome = lunarcal::prune_reminder_file(
        "calendar", "calendar.bak", content,
        lunarcal::kept_ranges(content, lunarcal::expired_records(reading.selection.done)), stamp);
    if (!outcome.pruned) state.SkipWithError(outcome.warnings.c_str());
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
