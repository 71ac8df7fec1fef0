#!/usr/bin/env bash
# Times lunarcal against the cost of starting a process and against the
# reminder programs users know (Debian's calendar, remind, gcal), each on a
# file of the same number of entries in its own format, all due on the same
# day. Prints one table: median wall time, peak memory and ratios.
#
#   bench/compare.sh [path/to/lunarcal]
#
# Needs hyperfine (else a plain timing loop) and /usr/bin/time; peers that
# are not installed are left out (apt-get install calendar remind gcal).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lunarcal=$(readlink -f "${1:-$here/build/lunarcal}")
[ -x "$lunarcal" ] || { echo "no lunarcal at $lunarcal: build it first" >&2; exit 1; }
work=$(mktemp -d /tmp/lunarcal-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
export TZ=UTC

sizes=(10000 100000 1000000)
date_args=(1995 6 15)

# --- workloads -----------------------------------------------------------
make_files() {
  local n=$1 dir="$work/$1"
  mkdir -p "$dir/lunarcal" "$dir/prune"
  awk -v n="$n" 'BEGIN { print "14 0"; for (i = 0; i < n; i++) printf "6 15 0 entry number %d\n", i }' \
    >"$dir/lunarcal/calendar"
  # The same size with one record in four an expired one-time reminder, to be pruned.
  awk -v n="$n" 'BEGIN { print "14 0"; for (i = 0; i < n; i++)
    if (i % 4 == 0) printf "d6 1 0 entry number %d\n", i; else printf "6 15 0 entry number %d\n", i }' \
    >"$dir/prune/calendar.source"
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "06/15\tentry number %d\n", i }' >"$dir/calendar.txt"
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "REM 15 Jun 1995 MSG entry number %d\n", i }' >"$dir/remind.txt"
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "19950615 entry number %d\n", i }' >"$dir/gcal.rc"
}

mkdir -p "$work/sample"
cp "$here/examples/calendar" "$work/sample/calendar.source"
for n in "${sizes[@]}"; do make_files "$n"; done

# --- measuring -----------------------------------------------------------
# Every command runs in its workload's directory, without a shell around it,
# with standard output to /dev/null (so lunarcal runs headless).

# median_ms DIR PREPARE RUNS COMMAND...: the median wall time in milliseconds.
median_ms() {
  local dir=$1 prepare=$2 runs=$3
  shift 3
  if command -v hyperfine >/dev/null; then
    (cd "$dir" && hyperfine --style none --warmup 2 --runs "$runs" --prepare "$prepare" \
      --export-csv "$work/t.csv" -N "$*" >/dev/null 2>&1)
    awk -F, 'NR == 2 { printf "%.2f", $4 * 1000 }' "$work/t.csv"
  else
    local i start times=()
    for ((i = 0; i < runs; i++)); do
      (cd "$dir" && bash -c "$prepare")
      start=$(date +%s%N)
      (cd "$dir" && exec "$@" >/dev/null 2>&1)
      times+=($((($(date +%s%N) - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.2f", t[int((NR + 1) / 2)] / 1000 }'
  fi
}

# peak_mb DIR PREPARE COMMAND...: the peak resident memory of one run in MB.
peak_mb() {
  local dir=$1 prepare=$2
  shift 2
  (cd "$dir" && bash -c "$prepare" && /usr/bin/time -v "$@" 2>&1 >/dev/null) |
    awk '/Maximum resident/ { printf "%.1f", $NF / 1024 }'
}

rows=()
# row NAME ENTRIES DIR PREPARE RUNS COMMAND...
row() {
  local name=$1 entries=$2 dir=$3 prepare=$4 runs=$5
  shift 5
  rows+=("$name|$entries|$(median_ms "$dir" "$prepare" "$runs" "$@")|$(peak_mb "$dir" "$prepare" "$@")")
  printf '.' >&2
}

restore="cp calendar.source calendar"
row "/bin/true" 0 "$work" true 50 /bin/true
row "lunarcal (sample file)" "$(grep -c . "$work/sample/calendar.source")" "$work/sample" "$restore" 50 \
  "$lunarcal" "${date_args[@]}"
for n in "${sizes[@]}"; do
  dir="$work/$n"
  runs=$((n >= 1000000 ? 5 : 10))
  row "lunarcal" "$n" "$dir/lunarcal" true "$runs" "$lunarcal" "${date_args[@]}"
  row "lunarcal, 1 in 4 pruned" "$n" "$dir/prune" "$restore" "$runs" "$lunarcal" "${date_args[@]}"
  if command -v calendar >/dev/null && [ "$n" -le 10000 ]; then
    row "Debian calendar" "$n" "$dir" true 3 calendar -f calendar.txt -t 19950615
  fi
  if command -v remind >/dev/null; then
    row "remind" "$n" "$dir" true "$((runs / 2 + 1))" remind remind.txt 1995-06-15
  fi
  if command -v gcal >/dev/null; then
    row "gcal" "$n" "$dir" true "$((runs / 2 + 1))" gcal -f ./gcal.rc %19950615 -c
  fi
done
echo >&2

# --- the table -----------------------------------------------------------
true_ms=$(cut -d'|' -f3 <<<"${rows[0]}")
printf '%-36s %9s %11s %9s %10s %14s\n' "command" "entries" "median ms" "peak MB" "x /bin/true" "x lunarcal"
for r in "${rows[@]}"; do
  IFS='|' read -r name entries ms mb <<<"$r"
  base=""
  for other in "${rows[@]}"; do
    IFS='|' read -r oname oentries oms _ <<<"$other"
    [ "$oname" == "lunarcal" ] && [ "$oentries" == "$entries" ] && base=$oms
  done
  vs_true=$(awk -v a="$ms" -v b="$true_ms" 'BEGIN { printf "%.2f", a / b }')
  vs_lunarcal=$([ -n "$base" ] && awk -v a="$ms" -v b="$base" 'BEGIN { printf "%.2f", a / b }' || echo "-")
  printf '%-36s %9s %11s %9s %10s %14s\n' "$name" "$entries" "$ms" "$mb" "$vs_true" "$vs_lunarcal"
done
