#!/usr/bin/env bash
# Times lunarcal against the floors of the machine and against the reminder
# programs users know, on the record mix of bench/workload_mix.cpp: dated,
# monthly, weekly, one-time, urgent and comment records, 60-character
# messages (one in four Chinese), about 3% due on 15 June 1995. remind and
# gcal get the same records line by line and print the same due reminders;
# BSD calendar (no years, no every-day date) runs up to 10,000 records.
#
#   bench/compare.sh [path/to/lunarcal]      SIZES="1000 10000" to choose the sizes,
#                                            ROUNDS=5 the rounds that each size is timed in
#
# Prints one table: median wall time, peak memory, and each lunarcal figure
# as a ratio to its floor and to the fastest peer; then, where valgrind is
# installed, the exact instructions a record of the read run. Needs
# hyperfine and /usr/bin/time; the peers that are not installed are left out
# (apt-get install remind gcal calendar). The build directory must hold
# lunarcal_workload (cmake --build build --target lunarcal_workload).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lunarcal=$(readlink -f "${1:-$here/build/lunarcal}")
workload=$(dirname "$lunarcal")/lunarcal_workload
[ -x "$lunarcal" ] || { echo "no lunarcal at $lunarcal: build it first" >&2; exit 1; }
[ -x "$workload" ] || cmake --build "$(dirname "$lunarcal")" --target lunarcal_workload >/dev/null
command -v hyperfine >/dev/null || { echo "compare.sh needs hyperfine" >&2; exit 1; }
command -v faketime >/dev/null || { echo "compare.sh needs faketime" >&2; exit 1; }
work=$(mktemp -d /tmp/lunarcal-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
export TZ=UTC LC_ALL=C
read -r -a sizes <<<"${SIZES:-1000 10000 100000 1000000 4000000}"

# The rows of one group (one size) are timed in ROUNDS rounds, each row a
# few runs a round, so that every row sees the same spells of a busy
# machine and their ratios hold even as its speed drifts.
ROUNDS=${ROUNDS:-5}

# time_runs DIR RUNS PREPARE COMMAND OUT: adds the wall times in milliseconds
# of RUNS runs of COMMAND (without a shell, its output to /dev/null) to OUT.
time_runs() {
  local dir=$1 runs=$2 prepare=$3 command=$4 out=$5
  (cd "$dir" && hyperfine -N --style none --warmup 1 --runs "$runs" --prepare "$prepare" \
    --export-json "$work/t.json" "$command" >/dev/null 2>&1)
  awk '/"times"/ { on = 1; next } on && /\]/ { on = 0 } on { gsub(/[ ,]/, ""); printf "%.4f\n", $0 * 1000 }' \
    "$work/t.json" >>"$out"
}

median_of() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# peak_mb DIR PREPARE COMMAND: the peak resident memory of one run in MB.
peak_mb() {
  local dir=$1 prepare=$2 command=$3
  (cd "$dir" && bash -c "$prepare" && /usr/bin/time -v $command 2>&1 >/dev/null) |
    awk '/Maximum resident/ { printf "%.1f", $NF / 1024 }'
}

rows=()
group=()
instructions=()
file_sizes=()
# row NAME RECORDS DIR RUNS PREPARE COMMAND: a row of the group being gathered.
row() { group+=("$1|$2|$3|$4|$5|$6"); }

# time_group: times the rows gathered, round by round, and adds them to the table.
time_group() {
  local i r name entries dir runs prepare command
  for i in "${!group[@]}"; do : >"$work/times.$i"; done
  for ((r = 0; r < ROUNDS; r++)); do
    for i in "${!group[@]}"; do
      IFS='|' read -r name entries dir runs prepare command <<<"${group[$i]}"
      time_runs "$dir" $(((runs + ROUNDS - 1) / ROUNDS)) "$prepare" "$command" "$work/times.$i"
    done
    printf '.' >&2
  done
  for i in "${!group[@]}"; do
    IFS='|' read -r name entries dir runs prepare command <<<"${group[$i]}"
    rows+=("$name|$entries|$(median_of "$work/times.$i")|$(peak_mb "$dir" "$prepare" "$command")")
  done
  group=()
}

# Only a run of today prunes: the prune runs under faketime on the day of the
# mix, its file written an hour before.
today="faketime 1995-06-15T12:00:00"
echo "rm -f calendar.bak && cp calendar.source calendar && touch -d '1995-06-15 11:00' calendar && sync calendar" \
  >"$work/restore.sh"
mkdir -p "$work/sample"
cp "$here/examples/calendar" "$work/sample/calendar.source"
row "/bin/true" 0 "$work" 300 true /bin/true
# The sample file as it stands after a first run, the way a user's file is
# every day after: nothing to prune, hidden already.
cp "$work/sample/calendar.source" "$work/sample/calendar"
(cd "$work/sample" && "$lunarcal" --text 1995 6 15 >/dev/null)
row "lunarcal, sample file" "$(grep -c . "$work/sample/calendar.source")" "$work/sample" 300 \
  true "$lunarcal --text 1995 6 15"
time_group

for n in "${sizes[@]}"; do
  dir="$work/$n"
  mkdir -p "$dir/prune"
  "$workload" "$n" "$dir"
  # Written long before the run, as a user's file is: a file modified in the
  # last moments gets its content checked as well as its times.
  touch -d '1 hour ago' "$dir"/*
  file_sizes+=("$n|$(stat -c %s "$dir/calendar")")
  mv "$dir/calendar.prune" "$dir/prune/calendar.source"
  # What the prune leaves: the same file less its expired records.
  (cd "$dir/prune" && sh "$work/restore.sh" && $today "$lunarcal" --text >/dev/null 2>&1 &&
    mv calendar pruned && rm -f calendar.bak)
  runs=$((n >= 1000000 ? 5 : 10))
  row "floor: cat FILE >/dev/null" "$n" "$dir" "$runs" true "cat calendar"
  # Under the faketime that the prune needs for its day, whose own start (a
  # few milliseconds) is then in both.
  row "floor: write pruned bytes + fsync" "$n" "$dir/prune" "$runs" "rm -f out" \
    "$today dd if=pruned of=out bs=1M conv=fsync status=none"
  row "lunarcal read and select" "$n" "$dir" "$runs" true "$lunarcal --text 1995 6 15"
  # The agenda of the next 30 days, against the read run of the same file.
  row "lunarcal agenda --days 30" "$n" "$dir" "$runs" true "$lunarcal --days 30 1995 6 15"
  # The export of ten years: one event a record, more for lunar ones.
  row "lunarcal export --ics" "$n" "$dir" "$runs" true "$lunarcal --ics 1995 6 15"
  # A year of pages from one reading, against the page of one month; their
  # peaks against the file's size.
  if [ "$n" -le 1000000 ]; then
    row "lunarcal --month" "$n" "$dir" "$runs" true "$lunarcal --month 1995 6"
    row "lunarcal --year" "$n" "$dir" "$((n >= 1000000 ? ROUNDS : runs))" true "$lunarcal --year 1995"
  fi
  # Each prune gets the file as a user has it: written long before (so its
  # times tell it unchanged) and on disk, with no backup yet.
  row "lunarcal prune 1 in 4" "$n" "$dir/prune" "$runs" "sh $work/restore.sh" \
    "$today $lunarcal --text"
  if command -v remind >/dev/null; then
    row "remind" "$n" "$dir" "$runs" true "remind -q remind.txt 1995-06-15"
  fi
  if command -v gcal >/dev/null; then
    row "gcal" "$n" "$dir" "$runs" true "gcal -f ./gcal.rc %19950615 -c"
  fi
  if command -v calendar >/dev/null && [ "$n" -le 10000 ]; then
    row "BSD calendar" "$n" "$dir" 3 true "calendar -f calendar.txt -t 19950615 -A 0 -B 0"
  fi
  time_group
  # Instructions a record of the read run, exact where cachegrind is there.
  if command -v valgrind >/dev/null && [ "$n" -le 1000000 ]; then
    refs=$(cd "$dir" && valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
      $lunarcal --text 1995 6 15 2>&1 >/dev/null | awk '/I *refs/ { gsub(",", "", $NF); print $NF }')
    if [ -n "$refs" ]; then instructions+=("$n|$refs"); fi
  fi
  rm -rf "$dir"
done
echo >&2

# --- the table -----------------------------------------------------------
# row_field NAME RECORDS FIELD: the median (3) or the peak (4) of that row.
row_field() {
  local r fields
  for r in "${rows[@]}"; do
    IFS='|' read -r -a fields <<<"$r"
    [ "${fields[0]}" == "$1" ] && [ "${fields[1]}" == "$2" ] && { echo "${fields[$3 - 1]}"; return; }
  done
  return 0  # no such row: nothing
}
figure() { row_field "$1" "$2" 3; }
ratio() { [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }' || echo "-"; }

printf '%-34s %8s %10s %8s %9s %11s\n' "command" "records" "median ms" "peak MB" "x floor" "peer / it"
for r in "${rows[@]}"; do
  IFS='|' read -r name entries ms mb <<<"$r"
  floor="" peer=""
  case $name in
    "lunarcal, sample file") floor=$(figure "/bin/true" 0) ;;
    "lunarcal read and select") floor=$(figure "floor: cat FILE >/dev/null" "$entries") ;;
    "lunarcal prune 1 in 4") floor=$(figure "floor: write pruned bytes + fsync" "$entries") ;;
    "lunarcal agenda --days 30" | "lunarcal export --ics") floor=$(figure "lunarcal read and select" "$entries") ;;
    "lunarcal --year") floor=$(figure "lunarcal --month" "$entries") ;;
  esac
  if [[ $name == lunarcal* && $entries != 0 && $name != *sample* && $name != *agenda* && $name != *export* && $name != *--month* && $name != *--year* ]]; then
    for p in remind gcal; do
      t=$(figure "$p" "$entries")
      if [ -n "$t" ] && { [ -z "$peer" ] || awk -v a="$t" -v b="$peer" 'BEGIN { exit !(a < b) }'; }; then peer=$t; fi
    done
  fi
  printf '%-34s %8s %10s %8s %9s %11s\n' "$name" "$entries" "$ms" "$mb" \
    "$([ -n "$floor" ] && ratio "$ms" "$floor" || echo "")" "$([ -n "$peer" ] && ratio "$peer" "$ms" || echo "")"
done
echo "x floor: lunarcal's median over its floor (/bin/true, cat, the write of the pruned bytes;"
echo "  the read run for the agenda and the export, --month for --year)."
echo "peer / it: the fastest of remind and gcal over lunarcal, at the same size."
for r in "${instructions[@]}"; do
  IFS='|' read -r n refs <<<"$r"
  printf 'read and select, %s records: %s instructions, %s a record (cachegrind)\n' "$n" "$refs" \
    "$(awk -v r="$refs" -v n="$n" 'BEGIN { printf "%.0f", r / n }')"
done
# A line of Chinese text against an ASCII one: 100,000 dated records of other
# months each, their messages 60 characters of one or the other, read with
# the start of an empty file taken off.
if command -v valgrind >/dev/null; then
  lines() {  # lines KIND: the file of that kind of message
    awk -v kind="$1" 'BEGIN {
      split("春 节 中 秋 月 饼 回 家 看 望 父 母 生 日 祭 祖", han, " ")
      print "14 0"
      for (i = 0; i < 100000; i++) {
        message = ""
        if (kind == "chinese") {
          for (c = 0; c < 60; c++) message = message han[1 + (i * 7 + c * 3) % 16]
        } else {
          message = sprintf("reminder %d about the things to do and the people to see", i)
          while (length(message) < 60) message = message "."
        }
        month = 1 + i % 12
        print (month == 6 ? 7 : month), 1 + i % 28, 0, message
      }
    }'
  }
  mkdir -p "$work/lines"
  : >"$work/lines/empty"
  lines chinese >"$work/lines/chinese"
  lines ascii >"$work/lines/ascii"
  touch -d '1 hour ago' "$work/lines"/*  # old enough to need no fingerprint
  line_refs() {
    (cd "$work/lines" && valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null       "$lunarcal" --text --file "$1" 1995 6 15 2>&1 >/dev/null | awk '/I *refs/ { gsub(",", "", $NF); print $NF }')
  }
  empty=$(line_refs empty) chinese=$(line_refs chinese) ascii=$(line_refs ascii)
  awk -v e="$empty" -v c="$chinese" -v a="$ascii" 'BEGIN {
    c = (c - e) / 100000; a = (a - e) / 100000
    printf "a line of 60 Chinese characters: %.0f instructions, of 60 ASCII ones: %.0f; %.2f x (cachegrind)\n", c, a, c / a }'
fi
# The peaks of the pages against the size of the file they list.
peak_of() { row_field "$1" "$2" 4; }
for f in "${file_sizes[@]}"; do
  IFS='|' read -r n bytes <<<"$f"
  month=$(peak_of "lunarcal --month" "$n") year=$(peak_of "lunarcal --year" "$n")
  [ -n "$month" ] && [ -n "$year" ] || continue
  awk -v n="$n" -v b="$bytes" -v m="$month" -v y="$year" 'BEGIN {
    f = b / 1048576
    printf "pages, %s records: peak --month %s MiB, --year %s MiB; the file %.1f MiB, 1.1 x it + 4 MiB = %.1f MiB\n", n, m, y, f, 1.1 * f + 4 }'
done
