#!/usr/bin/env bash
# Pruning against real failures: a write cut short by a file size limit, a
# run killed while it rewrites, a directory that refuses new files. The
# reminder file must keep its old content and no stray file may remain.
source "$(dirname "$0")/lib.sh"

# make_calendar N: a reminder file of N records, every fourth an expired one-time record.
make_calendar() {
  awk -v n="$1" 'BEGIN { print "14 0"; for (i = 0; i < n; i++) {
    if (i % 4 == 0) printf "d6 %d 0 one-time record %d\n", 1 + i % 14, i;
    else printf "M %d 2 monthly record number %d\n", 1 + i % 28, i } }'
}

listing() { ls -A | tr '\n' ' ' | sed 's/ $//'; }

new_scratch file-size-limit
make_calendar 2000 > calendar
cp calendar ../old
at "1995-06-15 12:00:00" prlimit --fsize=4096 "$LUNARCAL" </dev/null >out 2>err
status=$?
check "size limit: non-zero status" yes "$([ "$status" -ne 0 ] && echo yes || echo "no: $status")"
check "size limit: old content" "$(cksum <../old)" "$(cksum <calendar)"
check "size limit: one warning line naming the file" 1 "$(grep -c 'calendar.*File too large' err)"
check "size limit: no stray file" "calendar err out" "$(listing)"

new_scratch backup-is-a-directory
make_calendar 20 > calendar
cp calendar ../backup-old
mkdir calendar.bak
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out 2>err
check "backup name taken by a directory: non-zero status" yes "$([ $? -ne 0 ] && echo yes || echo no)"
check "backup name taken by a directory: old content" "$(cksum <../backup-old)" "$(cksum <calendar)"
check "backup name taken by a directory: warning" 1 "$(grep -c '^lunarcal: .*calendar.bak.*Is a directory$' err)"
check "backup name taken by a directory: no stray file" "calendar calendar.bak err out" "$(listing)"
check "backup name taken by a directory: it stays empty" "" "$(ls -A calendar.bak)"

new_scratch symbolic-link
mkdir notes
make_calendar 20 > notes/reminders
cp notes/reminders ../link-old
ln -s notes/reminders calendar
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out 2>err
check "symbolic link: status" 0 $?
check "symbolic link: stays a link" "notes/reminders" "$(readlink calendar)"
check "symbolic link: its file pruned" "$(grep -v '^d6 [0-9] \|^d6 1[0-4] ' ../link-old | cksum)" "$(cksum <notes/reminders)"
check "symbolic link: backup of the old content" "$(cksum <../link-old)" "$(cksum <calendar.bak)"
check "symbolic link: no stray file" "reminders" "$(cd notes && listing)"

new_scratch immutable
mkdir dir
make_calendar 20 > dir/calendar
cp dir/calendar old
if [ "$(id -u)" -eq 0 ] && chattr +i dir 2>/dev/null; then
  (cd dir && at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >../out 2>../err)
  status=$?
  chattr -i dir
  check "immutable directory: non-zero status" yes "$([ "$status" -ne 0 ] && echo yes || echo no)"
  check "immutable directory: old content" "$(cksum <old)" "$(cksum <dir/calendar)"
  check "immutable directory: warning" 1 "$(grep -c 'lunarcal: .*Operation not permitted' err)"
  check "immutable directory: no stray file" "calendar" "$(cd dir && listing)"
else
  echo "skip: chattr +i needs root on a file system that has it"
fi

finish
