#!/usr/bin/env bash
# The faults that hostile files and bad moments can find: each case says
# what must hold, with the real program on real files.
source "$(dirname "$0")/lib.sh"

listing() { ls -A | tr '\n' ' ' | sed 's/ $//'; }
have_user_attributes() { touch .probe && setfattr -n user.probe -v 1 .probe 2>/dev/null; local ok=$?; rm -f .probe; return $ok; }
dos_attribute() { getfattr --only-values -n user.DOSATTRIB "$1" 2>/dev/null; }
sanitized_build() { ldd "$LUNARCAL" 2>/dev/null | grep -q 'libasan\|libubsan'; }

# 1. A cut message whose rest holds a record: the record stays in the file.
new_scratch cut-message
printf '14 0\nd12 1 0 %s 12 23 3 Christmas shopping\nM 1 0 keep\n' "$(printf 'x%.0s' $(seq 78))" > calendar
at "2026-12-22 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>err
check "cut message: status" 0 $?
check "cut message: the record in its rest stays" $' 12 23 3 Christmas shopping' "$(sed -n 2p calendar)"
check "cut message: the expired record goes" 0 "$(grep -c d12 calendar)"

new_scratch lone-cr
printf '14 0\rd6 1 0 gone\rM 15 0 rent\rd6 20 0 later\r' > calendar
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>&1
check "lone CR line ends: only the expired line goes" "$(printf '14 0\rM 15 0 rent\rd6 20 0 later\r' | od -c)" "$(od -c <calendar)"

# 2. Runs take turns, and an edit made while a run waits to rewrite is kept.
new_scratch edit-while-waiting
printf '14 0\nd6 1 0 gone\nM 15 0 rent\n' > calendar
cp calendar before
# Another run holds the lock on the folder.
flock . -c 'sleep 1; printf "M 15 0 added meanwhile\n" >> calendar' &
holder=$!
sleep 0.3
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>err
status=$?
wait "$holder"
check "edit while waiting: status 1" 1 "$status"
check "edit while waiting: warning" "lunarcal: calendar changed during the run; not pruned" "$(cat err)"
check "edit while waiting: the edit is in the file" "$(cat before; echo 'M 15 0 added meanwhile')" "$(cat calendar)"
check "edit while waiting: no backup" "before calendar err" "$(listing)"

# An edit at any moment of a long rewrite is never lost.
new_scratch edit-during-rewrite
awk 'BEGIN { print "14 0"; for (i = 0; i < 400000; i++) printf "d6 %d 0 record %d of a long file\n", 1 + i % 28, i }' > big
for delay in 0.01 0.05 0.1 0.2; do
  cp big calendar
  at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>err &
  run=$!
  sleep "$delay"
  printf 'M 15 0 edited at %s\n' "$delay" >> calendar
  wait "$run"
  status=$?
  check "edit after ${delay}s: the edit is kept" 1 "$(grep -c "edited at $delay" calendar)"
  if [ "$status" -eq 0 ]; then
    # Pruned before the edit, or after it with the edit read.
    check "edit after ${delay}s: the backup is the old file" yes \
      "$(cmp -s big calendar.bak || { cp big with-edit && printf 'M 15 0 edited at %s\n' "$delay" >> with-edit && cmp -s with-edit calendar.bak; } && echo yes || echo no)"
  else
    check "edit after ${delay}s: not pruned" "lunarcal: calendar changed during the run; not pruned" "$(cat err)"
  fi
  rm -f calendar.bak
done

# 3. The reminder file and its backup as one file: nothing is pruned.
for how in "ln -s calendar.bak calendar" "ln -s calendar calendar.bak" "ln calendar.bak calendar"; do
  new_scratch "same-file-${how// /-}"
  printf '14 0\nd6 1 0 gone\nM 15 0 rent\n' > real
  cp real before
  if [[ $how == *"calendar.bak calendar" ]]; then mv real calendar.bak; else mv real calendar; fi
  $how
  at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>err
  check "$how: status 1" 1 $?
  check "$how: warning" "lunarcal: calendar and calendar.bak are the same file; not pruned" "$(cat err)"
  check "$how: content kept" "$(cat before)" "$(cat calendar)"
done

# 4. Extended attributes and ACLs are kept. A second hard link (a snapshot
# tool's) keeps the old content, and the run says so.
new_scratch links-and-attributes
printf '14 0\nd6 1 0 gone\nM 15 0 rent\n' > calendar
ln calendar other-name
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>err
check "hard link: status" 0 $?
check "hard link: pruned" $'14 0\nM 15 0 rent' "$(cat calendar)"
check "hard link: the other name keeps the old content" $'14 0\nd6 1 0 gone\nM 15 0 rent' "$(cat other-name)"
check "hard link: said" "lunarcal: calendar has other hard links; they keep the old content" "$(grep 'hard links' err)"
check "hard link: backup" $'14 0\nd6 1 0 gone\nM 15 0 rent' "$(cat calendar.bak)"
if have_user_attributes; then
  new_scratch extended-attributes
  printf '14 0\nd6 1 0 gone\nM 15 0 rent\n' > calendar
  setfattr -n user.note -v keep-me calendar
  acl=no
  setfacl -m u:nobody:r calendar 2>/dev/null && acl=yes
  at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>&1
  check "extended attributes: user.note kept" keep-me "$(getfattr --only-values -n user.note calendar 2>/dev/null)"
  check "extended attributes: on the backup too" keep-me "$(getfattr --only-values -n user.note calendar.bak 2>/dev/null)"
  if [ "$acl" == yes ]; then
    check "ACL kept" yes "$(getfacl -p calendar 2>/dev/null | grep -q '^user:nobody:r--' && echo yes || echo no)"
  fi
fi

# 5. What a killed run left beside the file: only what is provably this
# program's own is settled; anything else is left alone and named.
token=0123456789abcdef
leftover_case() {
  local name=$1 make=$2 expected_listing=$3 expected_err=$4
  new_scratch "leftover-$name"
  printf '14 0\nM 15 0 rent\n' > calendar
  printf '14 0\nd6 1 0 gone\nM 15 0 rent\n' > old
  eval "$make"
  rm -f old
  at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>../err
  check "leftover, $name: what stays" "$expected_listing" "$(listing)"
  check "leftover, $name: what is said" "$expected_err" "$(LC_ALL=C sort ../err)"
}
# Killed after the exchange: the old file under both names becomes the backup.
leftover_case "old file under both names" "ln old .calendar.lunarcal-new-$token; ln old .calendar.bak.lunarcal-old-$token" \
  "calendar calendar.bak" ""
check "leftover, old file under both names: it is the backup" $'14 0\nd6 1 0 gone\nM 15 0 rent' "$(cat calendar.bak)"
# Killed before the exchange: the second name of the file itself and the new file go.
leftover_case "before the exchange" "ln calendar .calendar.bak.lunarcal-old-$token; cp old .calendar.lunarcal-new-$token" \
  "calendar" ""
check "leftover, before the exchange: the file stays" $'14 0\nM 15 0 rent' "$(cat calendar)"
leftover_case "a new file alone" "cp old .calendar.lunarcal-new-$token" "calendar" ""
leftover_case "a backup copy" "cp old .calendar.bak.lunarcal-new-$token" "calendar" ""
# Not provably ours: a file that is no pair, an older program's names, a
# link to an unrelated file.
leftover_case "an old-content name alone" "cp old .calendar.bak.lunarcal-old-$token" \
  ".calendar.bak.lunarcal-old-$token calendar" \
  "lunarcal: ./.calendar.bak.lunarcal-old-$token is no leftover of a rewrite; left alone"
leftover_case "names without a token" "cp old .calendar.bak.lunarcal-old; cp old .calendar.lunarcal-new" \
  ".calendar.bak.lunarcal-old .calendar.lunarcal-new calendar" \
  $'lunarcal: ./.calendar.bak.lunarcal-old is no leftover of a rewrite; left alone\nlunarcal: ./.calendar.lunarcal-new is no leftover of a rewrite; left alone'
leftover_case "a link to an unrelated file" "echo mine > ../unrelated; ln ../unrelated .calendar.bak.lunarcal-old-$token" \
  ".calendar.bak.lunarcal-old-$token calendar" \
  "lunarcal: ./.calendar.bak.lunarcal-old-$token is no leftover of a rewrite; left alone"
check "leftover, a link to an unrelated file: no backup made of it" no "$([ -e calendar.bak ] && echo yes || echo no)"
# A file that a save displaced during a rewrite is the user's: it stays, named.
leftover_case "a file kept from a save" "cp old .calendar.lunarcal-saved-$token" \
  ".calendar.lunarcal-saved-$token calendar" \
  "lunarcal: ./.calendar.lunarcal-saved-$token is no leftover of a rewrite; left alone"
# A question never settles anything.
new_scratch leftover-question
printf '14 0\nM 15 0 rent\n' > calendar
printf 'x\n' > .calendar.lunarcal-new-$token
"$LUNARCAL" 1995 6 15 </dev/null >/dev/null 2>err
check "leftover, a question: left as it is" ".calendar.lunarcal-new-$token calendar err" "$(listing)"

# The backup is the old file itself, under its second name.
new_scratch backup-is-the-old-file
printf '14 0\nd6 1 0 gone\nM 15 0 rent\n' > calendar
old_inode=$(stat -c %i calendar)
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>&1
check "backup: the old file's inode" "$old_inode" "$(stat -c %i calendar.bak)"
check "backup: one name" 1 "$(stat -c %h calendar.bak)"
check "backup: new file of its own" yes "$([ "$(stat -c %i calendar)" != "$old_inode" ] && echo yes || echo no)"

# 6. A failed rewrite still hides the file.
new_scratch hidden-after-failure
if have_user_attributes; then
  printf '14 0\nd6 1 0 gone\n' > calendar
  mkdir calendar.bak
  at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>&1
  check "failed rewrite: status 1" 1 $?
  check "failed rewrite: hidden all the same" 0x2 "$(dos_attribute calendar)"
fi

# 7. Output that cannot be written is an error.
new_scratch full-output
printf '14 0\n' > calendar
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/full 2>err
check "/dev/full: status 1" 1 $?
check "/dev/full: message" "lunarcal: write error: No space left on device" "$(cat err)"

# 8. Pruning takes time linear in the file: 116,000 long records on one line.
new_scratch one-long-line
awk 'BEGIN { printf "14 0\n"; for (i = 0; i < 116000; i++) printf "d6 1 0 %078d ", i }' > calendar
at "1995-06-15 12:00:00" timeout 30 "$LUNARCAL" </dev/null >/dev/null 2>&1
check "one long line: done within 30 s" 0 $?
check "one long line: no record left" 0 "$(grep -c 'd6' calendar)"

# 9. Files too large to hold, and memory that runs out.
new_scratch too-large
truncate -s 8T calendar
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out 2>err
check "8 TB file: status 1" 1 $?
check "8 TB file: message" "lunarcal: calendar: file too large" "$(cat err)"
check "8 TB file: nothing written" "" "$(cat out)"
check "8 TB file: unchanged" "8796093022208 calendar err out" "$(stat -c %s calendar) $(listing)"
mv calendar huge
printf '14 0\nd6 1 0 gone\ninclude huge\n' > calendar
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out 2>err
check "8 TB include: status 1" 1 $?
check "8 TB include: message" "lunarcal: huge: file too large" "$(cat err)"
check "8 TB include: calendar unchanged" $'14 0\nd6 1 0 gone\ninclude huge' "$(cat calendar)"
rm -f huge

new_scratch out-of-memory
if sanitized_build; then
  echo "skip: a sanitized build cannot run under a memory limit"
else
  awk 'BEGIN { print "14 0"; for (i = 0; i < 1000000; i++) printf "d6 %d 0 a record of a file too big for the memory left %d\n", 1 + i % 28, i }' > calendar
  cp calendar before
  (ulimit -v 40000; at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out 2>err)
  check "out of memory: status 1" 1 $?
  check "out of memory: one line" "lunarcal: out of memory" "$(cat err)"
  check "out of memory: file unchanged" "$(cksum <before)" "$(cksum <calendar)"
  check "out of memory: no backup" "before calendar err out" "$(listing)"
fi

# 10. A long chain of includes is no loop.
new_scratch deep-chain
printf '14 0\ninclude f1\n' > calendar
for i in $(seq 1 33); do printf 'include f%d\n' $((i + 1)) > "f$i"; done
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out 2>&1
check "33 includes: status 1" 1 $?
check "33 includes: message" "include chain too deep: f33" "$(cat out)"

# 11. No byte of a file name reaches the terminal as a control.
new_scratch control-names
name=$'loop\e]0;pwned\a\e[2J'
printf '14 0\ninclude %s\n' "$name" > calendar
printf 'include %s\n' "$name" > "$name"
TERM=dumb at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out 2>&1
check "control characters in a looping name: shown as ?" "include loop: loop?]0;pwned??[2J" "$(cat out)"
if [ "$(id -u)" -eq 0 ]; then
  mkdir "$name-dir"
  printf '14 0\nd6 1 0 gone\n' > "$name-dir/reminders"
  ln -s "$name-dir/reminders" calendar.link && mv calendar.link calendar
  if chattr +i "$name-dir" 2>/dev/null; then
    TERM=dumb at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >/dev/null 2>err
    chattr -i "$name-dir"
    check "control characters in a directory name: none on stderr" 0 "$(tr -d '\n' <err | grep -c $'[\x01-\x1f]')"
    check "control characters in a directory name: shown as ?" 1 "$(grep -c 'loop?]0;pwned??\[2J-dir' err)"
  fi
fi

# 13. A byte-order mark hides neither the settings nor a record, and stays.
new_scratch byte-order-mark
printf '\xef\xbb\xbf8 0\nd6 1 0 gone\nM 15 0 rent\n' > calendar
check "byte-order mark: the offsets count" "Local Time: 10:40:12.00;    Beijing Winter Time:  Thursday, 18:" \
  "$(at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null 2>/dev/null | grep -o '^Local.*Thursday, 18:')"
check "byte-order mark: kept on rewrite" "$(printf '\xef\xbb\xbf8 0\nM 15 0 rent\n' | od -c)" "$(od -c <calendar)"

finish
