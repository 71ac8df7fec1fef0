// Writes the benchmark workload of N records into a folder: "calendar" and
// "calendar.prune" for lunarcal, "remind.txt", "gcal.rc" and "calendar.txt"
// for remind, gcal and BSD calendar.
//
//   lunarcal_workload N FOLDER
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "workload_mix.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: lunarcal_workload RECORDS FOLDER\n", stderr);
    return 2;
  }
  const std::int64_t records = std::atoll(argv[1]);
  const std::string folder = argv[2];
  using lunarcal_bench::Dialect;
  using lunarcal_bench::Mix;
  const struct {
    const char* name;
    Dialect dialect;
    Mix mix;
  } files[] = {{"calendar", Dialect::lunarcal, Mix::read},       {"calendar.prune", Dialect::lunarcal, Mix::prune},
               {"remind.txt", Dialect::remind, Mix::read},       {"gcal.rc", Dialect::gcal, Mix::read},
               {"calendar.txt", Dialect::bsd_calendar, Mix::read}};
  for (const auto& file : files) {
    std::ofstream out(folder + "/" + file.name, std::ios::binary | std::ios::trunc);
    out << lunarcal_bench::workload_file(file.dialect, file.mix, records);
    if (!out) {
      std::perror(file.name);
      return 1;
    }
  }
  return 0;
}
