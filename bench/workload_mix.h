// The benchmark workload: reminder files of dated, monthly, weekly,
// one-time, urgent and comment records with 60-character messages, one in
// four Chinese, about 3% of them due on Thursday 15 June 1995; and the same
// records line by line for the reminder programs lunarcal is measured
// against.
#pragma once

#include <cstdint>
#include <string>

namespace lunarcal_bench {

// The day the workload is made for: every due record falls on it.
inline constexpr const char* REPORT_DAY_ARGUMENTS[] = {"1995", "6", "15"};

// Whose file format a workload is written in.
enum class Dialect { lunarcal, remind, gcal, bsd_calendar };

// The mixes: `read` has nothing to prune; in `prune` one record in four is a
// one-time record that expired on 1 June, the others as in `read`.
enum class Mix { read, prune };

// A whole reminder file of `records` records; a lunarcal file starts with its
// settings numbers.
std::string workload_file(Dialect dialect, Mix mix, std::int64_t records);

}  // namespace lunarcal_bench
