#!/usr/bin/env bash
# The rewrite of the reminder file against kills, failing system calls and
# racing writers, on real files. Whatever happens, the file is the old or the
# pruned one, the old content is whole in the backup or beside it, and the
# next run settles what was left.
#   KILL_TRIALS (default 12): random SIGKILLs per path; run many more by hand:
#     KILL_TRIALS=500 bash tests/e2e/rewrite_test.sh build/lunarcal
#   EDITOR_SECONDS (default 3): how long an editor saves by rename while runs prune.
source "$(dirname "$0")/lib.sh"

# LeakSanitizer cannot work under ptrace: a sanitized build leaves leaks to the other tests.
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
KILL_TRIALS=${KILL_TRIALS:-12}
EDITOR_SECONDS=${EDITOR_SECONDS:-3}
# Every run goes by the real clock: the faketime library makes system calls
# of its own that vary from run to run, and leaves shared memory behind when
# a run is killed. The one-time reminders are of yesterday.
yesterday=$(date -d yesterday '+%-m %-d')
listing() { ls -A | tr '\n' ' ' | sed 's/ $//'; }
sum() { cksum <"$1" 2>/dev/null; }

# make_calendar N: N records, every fourth an expired one-time record.
make_calendar() {
  awk -v n="$1" -v yesterday="$yesterday" 'BEGIN { print "14 0"; for (i = 0; i < n; i++) {
    if (i % 4 == 0) printf "d%s 0 one-time record %d\n", yesterday, i;
    else printf "M %d 2 monthly record number %d\n", 1 + i % 28, i } }'
}

new_scratch reference
gone="d$yesterday 0 gone"
printf '14 0\n%s\nM 15 0 rent\n' "$gone" > ../small-old
printf '14 0\nM 15 0 rent\n' > ../small-new
make_calendar 300000 > calendar
touch -d '1 hour ago' calendar
cp -p calendar ../old
started=$(date +%s%N)
"$LUNARCAL" </dev/null >/dev/null 2>&1
prune_ms=$((($(date +%s%N) - started) / 1000000))
cp calendar ../new
old_sum=$(sum ../old)
new_sum=$(sum ../new)
# The trials hold the runs to this prune: it must leave the file less its
# one-time records, line for line.
grep -v "^d$yesterday 0 one-time record " ../old >../expected
check "the reference prune leaves the file less its one-time records" "$(sum ../expected)" "$new_sum"

# settled CASE [OTHER]: after the trial, the file is old or new; after one
# more run it is new, the backup holds the old content and nothing else is
# left. OTHER, a hard link of the file made before the trial, keeps the old content.
settled() {
  local case=$1 other=${2:-}
  local now
  now=$(sum calendar)
  check "$case: old or pruned" yes "$([ "$now" == "$old_sum" ] || [ "$now" == "$new_sum" ] && echo yes || echo "no")"
  "$LUNARCAL" </dev/null >/dev/null 2>next-err
  check "$case: the next run prunes or finds it pruned" "$new_sum" "$(sum calendar)"
  check "$case: the backup is the old content" "$old_sum" "$(sum calendar.bak)"
  check "$case: the next run says nothing is amiss" "" "$(grep -v 'removed .* passed one-time\|other hard links' next-err)"
  local expected="calendar calendar.bak next-err"
  [ -n "$other" ] && expected="calendar calendar.bak next-err $other"
  check "$case: nothing else left" "$expected" "$(listing)"
  [ -n "$other" ] && check "$case: the other name keeps the old content" "$old_sum" "$(sum "$other")"
}

# 1. SIGKILL at random moments of a prune, on the single-name path and with
# a second hard link.
for path in single linked; do
  for trial in $(seq 1 "$KILL_TRIALS"); do
    new_scratch "kill-$path-$trial"
    cp -p ../old calendar
    other=
    [ "$path" == linked ] && { ln calendar other-name; other=other-name; }
    "$LUNARCAL" </dev/null >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v r="$RANDOM" -v ms="$prune_ms" 'BEGIN { printf "%.3f", r / 32768 * ms * 1.3 / 1000 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -f next-err
    settled "kill $path #$trial" "$other"
  done
  echo "$KILL_TRIALS random kills of a ${path}-name prune of ${prune_ms} ms"
done

# 2. SIGKILL while the run is held at each step of the rewrite: strace holds
# the system call for a second, the kill comes within it.
declare -A calls
have_strace=no
command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null && have_strace=yes
# settled for the small file of the trials under strace.
small_sums() {
  local big_old=$old_sum big_new=$new_sum
  old_sum=$(sum ../small-old) new_sum=$(sum ../small-new)
  settled "$@"
  old_sum=$big_old new_sum=$big_new
}
if [ "$have_strace" == yes ]; then
  # Held for 2 s at the WHEN-th call of SYSCALL (on its entry or its exit),
  # and killed then.
  for step in linkat:1:exit fsync:3:exit renameat2:1:exit fsync:4:exit rename:1:enter rename:1:exit unlink:1:enter; do
    IFS=: read -r call when side <<<"$step"
    new_scratch "held-$call-$when-$side"
    cp ../small-old calendar
    strace -f -o /dev/null -e trace="$call" -e inject="$call:delay_$side=2000000:when=$when" \
      "$LUNARCAL" </dev/null >/dev/null 2>&1 &
    tracer=$!
    sleep 1
    pkill -KILL -P "$tracer"
    wait "$tracer" 2>/dev/null
    small_sums "killed while held at $call #$when ($side)"
  done

  # 3. Each call of the rewrite to the system fails once, in turn: the file
  # is old or pruned, a failure is said and gives status 1, and the next run
  # settles. Which calls are the rewrite's is read off a trace of a run.
  new_scratch count
  for call in openat read pread64 write fsync linkat renameat2 rename unlink close getdents64 flock fchmod \
              newfstatat fstat lseek; do
    cp ../small-old calendar
    rm -f calendar.bak
    strace -f -y -o trace -e trace="$call" "$LUNARCAL" </dev/null >/dev/null 2>&1
    calls["$call"]=$(grep -E "^[0-9]+ +$call\(" trace | awk -v dir="$PWD" '{ if (index($0, dir) || index($0, "calendar")) print NR }' | tr '\n' ' ')
  done
  injections=0
  for call in "${!calls[@]}"; do
    for when in ${calls[$call]}; do
      injections=$((injections + 1))
      new_scratch "fails-$call-$when"
      cp ../small-old calendar
      touch -d '1 hour ago' calendar
      strace -f -o /dev/null -e trace="$call" -e inject="$call:error=EIO:when=$when" \
        "$LUNARCAL" </dev/null >out 2>err
      status=$?
      if grep -q '^Open file error' out; then
        # A file that cannot be read at all is taken as missing, and nothing is written.
        check "$call #$when fails: read as missing, the old content" "$(sum ../small-old)" "$(sum calendar)"
      elif [ "$(sum calendar)" == "$(sum ../small-new)" ]; then
        check "$call #$when fails: pruned, the old content whole beside it" yes \
          "$(cmp -s calendar.bak ../small-old || grep -qxF "$gone" .calendar.bak.lunarcal-old-* 2>/dev/null && echo yes || echo no)"
      else
        check "$call #$when fails: the old content" "$(sum ../small-old)" "$(sum calendar)"
        check "$call #$when fails: status 1" 1 "$status"
        check "$call #$when fails: a warning naming the file" yes \
          "$(grep -q '^lunarcal: .*calendar' err && echo yes || echo "no: $(cat err)")"
      fi
      rm -f err out
      small_sums "$call #$when fails"
    done
  done
  echo "$injections faults injected"

  # 3b. A write or a flush that a large new file gets on the way fails,
  # both made by a thread of the new file's own: that failure is the file's,
  # whatever the final fsync says, and nothing is replaced. The flush fails
  # by strace; the write by a limit on the size of the files the run writes
  # (its signal ignored, so that the write says EFBIG), which no write of a
  # sanitizer's own can meet, as it could meet a failure injected by count.
  for way in flush write; do
    new_scratch "$way-fails"
    cp -p ../old calendar
    if [ "$way" == flush ]; then
      strace -f -o /dev/null -e trace=sync_file_range -e inject=sync_file_range:error=EIO:when=1 "$LUNARCAL" \
        </dev/null >/dev/null 2>err
    else
      (trap '' XFSZ && ulimit -f 2048 && exec "$LUNARCAL") </dev/null >/dev/null 2>err
    fi
    status=$?
    check "a failed $way on the way: status 1" 1 "$status"
    check "a failed $way on the way: the old content" "$old_sum" "$(sum calendar)"
    check "a failed $way on the way: a warning naming the file" yes \
      "$(grep -q '^lunarcal: cannot write the new .*calendar' err && echo yes || echo "no: $(cat err)")"
    rm -f err
    settled "a failed $way on the way"
  done

  # 3c. A system without the call that starts the disk early: the final
  # fsync sends it all, and the prune goes through.
  new_scratch no-early-flush
  cp -p ../old calendar
  strace -f -o trace -e trace=sync_file_range -e inject=sync_file_range:error=ENOSYS "$LUNARCAL" \
    </dev/null >/dev/null 2>err
  check "no early flush: status 0" 0 "$?"
  check "no early flush: the call was made and failed" yes "$(grep -q 'ENOSYS.*INJECTED' trace && echo yes || echo no)"
  check "no early flush: pruned" "$new_sum" "$(sum calendar)"
  check "no early flush: the backup is the old content" "$old_sum" "$(sum calendar.bak)"
  rm -f err calendar.bak trace

  # 4. The order of the steps that make the rewrite durable: the new file is
  # on disk before it is named and exchanged, the old file and its second
  # name before the exchange too, the file that came out is synced before it
  # is checked, and the folder after the backup takes its name.
  new_scratch order
  cp ../small-old calendar
  strace -f -y -o trace -e trace=fsync,linkat,renameat2,rename "$LUNARCAL" </dev/null >/dev/null 2>&1
  steps=$(sed -E 's/^[0-9]+ +//' trace | awk '
    /^fsync\(/ { if ($0 ~ /\(deleted\)/) print "fsync new file"; else if ($0 ~ /lunarcal-new/) print "fsync what came out";
                 else if ($0 ~ /\/calendar>/) print "fsync calendar"; else print "fsync folder" }
    /^linkat/ { print ($0 ~ /lunarcal-old/ ? "link old" : "name new") }
    /^renameat2/ { print "exchange" }
    /^rename\(/ { print "backup named" }' | uniq | tr '\n' ',' | sed 's/,$//')
  check "the order of the durable steps" \
    "fsync new file,name new,fsync calendar,link old,fsync folder,exchange,fsync what came out,backup named,fsync folder" "$steps"
else
  echo "skip: strace cannot trace here"
fi

# 5. Two runs at once: the lock on the folder makes them take turns, so that
# neither settles the other's half-done rewrite. The first is held for a
# second after its exchange; the second starts then.
if [ "$have_strace" == yes ]; then
  new_scratch two-runs
  cp ../small-old calendar
  strace -f -o /dev/null -e trace=rename -e inject=rename:delay_enter=1000000 "$LUNARCAL" \
    </dev/null >/dev/null 2>first-err &
  first=$!
  sleep 0.4
  "$LUNARCAL" </dev/null >/dev/null 2>second-err
  second=$?
  wait "$first"
  first_status=$?
  check "two runs: the first prunes" 0 "$first_status"
  check "two runs: it says so alone" "lunarcal: removed 1 passed one-time reminder from calendar; the old content is in calendar.bak" \
    "$(cat first-err)"
  check "two runs: the second is fine" 0 "$second"
  check "two runs: the second says nothing" "" "$(cat second-err)"
  check "two runs: pruned" "$(sum ../small-new)" "$(sum calendar)"
  check "two runs: the backup" "$(sum ../small-old)" "$(sum calendar.bak)"
  check "two runs: nothing else" "calendar calendar.bak first-err second-err" "$(listing)"
fi

# 5b. A write at the last moments of the rewrite, held there by strace, by
# a program that holds the file open (as a shell's >> does): before the
# exchange or while the file that came out is synced, it undoes the
# exchange; after the last check it lands in the backup, and the run says
# so. A save by rename before the exchange undoes it too, and an append by
# name after it goes to the new file.
if [ "$have_strace" == yes ]; then
  for moment in "renameat2:1:held:kept" "renameat2:1:save:kept" "fsync:4:held:kept" "rename:1:held:in the backup" \
                "fsync:4:by name:in the new file"; do
    IFS=: read -r call when edit outcome <<<"$moment"
    new_scratch "late-${edit// /-}-at-$call-$when"
    cp ../small-old calendar
    touch -d '1 hour ago' calendar
    exec 3>>calendar
    strace -f -o /dev/null -e trace="$call" -e inject="$call:delay_enter=1000000:when=$when" "$LUNARCAL" \
      </dev/null >/dev/null 2>err &
    run=$!
    sleep 0.5
    case $edit in
      held) echo "M 1 0 written late" >&3 ;;
      save) { cat ../small-old; echo "M 1 0 written late"; } > .saved && mv .saved calendar ;;
      *) echo "M 1 0 written late" >> calendar ;;
    esac
    exec 3>&-
    wait "$run"
    status=$?
    case="$edit at $call #$when"
    case $outcome in
      kept)
        check "$case: status 1" 1 "$status"
        check "$case: not pruned, the edit in the file" "$(cat ../small-old; echo "M 1 0 written late")" "$(cat calendar)"
        check "$case: said" "lunarcal: calendar changed during the run; not pruned" "$(cat err)"
        check "$case: nothing else" "calendar err" "$(listing)" ;;
      "in the backup")
        check "$case: status 1" 1 "$status"
        check "$case: pruned" "$(cat ../small-new)" "$(cat calendar)"
        check "$case: the write in the backup" "$(cat ../small-old; echo "M 1 0 written late")" "$(cat calendar.bak)"
        check "$case: said" "lunarcal: calendar was written to while it was replaced; what was written is in calendar.bak" \
          "$(grep 'written to' err)" ;;
      *)
        check "$case: status 0" 0 "$status"
        check "$case: pruned, the edit in the new file" "$(cat ../small-new; echo "M 1 0 written late")" "$(cat calendar)"
        check "$case: the backup" "$(cat ../small-old)" "$(cat calendar.bak)" ;;
    esac
  done
fi

# 6. An editor saves by rename, hundreds of times a second, while runs prune:
# every save it made is in the file at the end, or a run named where it stands.
new_scratch editor
make_calendar 2000 > base
cp base calendar
python3 - "$EDITOR_SECONDS" <<'EOF' &
import os, sys, time
end = time.time() + float(sys.argv[1])
base = open("base").read()
saved = 0
while time.time() < end:
    saved += 1
    with open(".edit", "w") as f:
        f.write(base + "".join("M 1 0 saved line %d\n" % i for i in range(1, saved + 1)))
    os.rename(".edit", "calendar")
open("saves", "w").write("%d\n" % saved)
EOF
editor=$!
runs=0
while kill -0 "$editor" 2>/dev/null; do
  "$LUNARCAL" </dev/null >/dev/null 2>>run-errors
  runs=$((runs + 1))
done
wait "$editor"
saves=$(cat saves)
echo "editor: $saves saves by rename in ${EDITOR_SECONDS} s while $runs runs pruned"
last="M 1 0 saved line $saves"
where=$(grep -lxF "$last" calendar .calendar.lunarcal-saved-* 2>/dev/null | head -n 1)
check "editor: the last of $saves saves is kept ($runs runs)" yes \
  "$([ "$where" == calendar ] || { [ -n "$where" ] && grep -qF "is kept as ./$where" run-errors; } && echo yes || echo "no: $where")"
check "editor: every saved line with it" "$saves" "$(grep -c '^M 1 0 saved line' "${where:-calendar}")"
check "editor: no run failed but for a changed file" "" \
  "$(grep -v 'removed .* passed one-time\|changed during the run\|being rewritten\|before a save meanwhile is kept\|lunarcal-saved-.* is no leftover' run-errors | head -n 5)"

# A question only reads: it takes no stamp of the file it reads, nor of a
# file it includes, and so never looks at their file system (the run of
# today does, for the stamp and to hide the file).
if [ "$have_strace" == yes ]; then
  new_scratch question-calls
  printf '14 0\nM 15 0 Rent\ninclude more\n' > calendar
  printf 'M 1 0 x\n' > more
  strace -f -o calls -e trace=fstatfs,statfs "$LUNARCAL" --text 1995 6 15 </dev/null >/dev/null 2>&1
  check "question: no look at the file system of what it reads" 0 "$(grep -c 'statfs(' calls)"
fi

finish
