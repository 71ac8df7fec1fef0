#!/usr/bin/env bash
# The program with standard output to a file: exactly the bytes of the run on
# standard output, the exit status and the files left, and never a wait.
source "$(dirname "$0")/lib.sh"

report_typical=$'Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\nLocal Time: 10:40:12.00;    Beijing Winter Time:  Friday, 00:40:12.00'

new_scratch typical
printf '14 0\n6 17 3 Mother'"'"'s birthday\nd6 10 0 Pay the bill\nM 15 0 Rent\n' > calendar
cp calendar before
at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null >out 2>err
check "typical: status" 0 $?
check "typical: stdout is the box as plain lines and the report" \
  $'Today is Jun. 15\nJun. 17:  Mother\'s birthday\nIt is 15th. Rent\n'"$report_typical" "$(cat out)"
check "typical: what the prune did, on stderr" \
  "lunarcal: removed 1 passed one-time reminder from calendar; the old content is in calendar.bak" "$(cat err)"
check "typical: pruned" $'14 0\n6 17 3 Mother\'s birthday\nM 15 0 Rent' "$(cat calendar)"
check "typical: backup" "$(cat before)" "$(cat calendar.bak)"
if getfattr --version >/dev/null 2>&1 && setfattr -n user.probe -v 1 before 2>/dev/null; then
  check "typical: hidden" "0x2" "$(getfattr --only-values -n user.DOSATTRIB calendar 2>/dev/null)"
  check "typical: backup normal" "0x0" "$(getfattr --only-values -n user.DOSATTRIB calendar.bak 2>/dev/null)"
fi

new_scratch mid-autumn
printf '14 0\n' > calendar
at "1995-06-15 10:40:12" "$LUNARCAL" -i 1995 8 15 </dev/null >out
check "Mid-Autumn: report and both banners, no bell" \
  "$(printf 'Solar : 09-09-1995;         Lunar : 08-15-1995;   Saturday\nLocal Time: 00:40:12.00;    Beijing Winter Time:  Saturday, 14:40:12.00\nMid-Autumn Festival!!\nEnjoy the Full Moon!!!')" \
  "$(cat out)"

new_scratch memorial
printf '14 0\n' > calendar
start=$(date +%s%N)
# Standard input stays open and silent: a key wait would hang.
exec 3< <(exec sleep 30 >/dev/null 2>&1)
silent_input=$!
at "1995-06-04 08:00:00" "$LUNARCAL" >out <&3
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
exec 3<&-
kill "$silent_input" 2>/dev/null
check "memorial: report, mourning line and banner text" \
  "$(printf "Solar : 06-04-1995;         Lunar : 05-07-1995;   Sunday\nLocal Time: 08:00:00.00;    Beijing Winter Time:  Sunday, 22:00:00.00\nLet's mourn our brothers and sisters for a second.\nDo you remember the black day and the red square?!")" \
  "$(cat out)"
check "memorial: no pause and no key wait (under 2 s)" yes "$([ "$elapsed_ms" -lt 2000 ] && echo yes || echo "no: $elapsed_ms ms")"

new_scratch missing
at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null >out
check "missing calendar: help first, Beijing time from the time zone (UTC: + 8)" \
  $'Open file error, I need file <calendar> to remind you things.\nThe format of the file is: xx(month) xx(date) [message].\nxx are two integers(1,2,etc), [message] is what to be reminded.\nThe program is able to remind you three days earlier.\n\n\n'"${report_typical%Friday*}Thursday, 18:40:12.00" \
  "$(cat out)"
check "missing calendar: no file made" "out" "$(ls -A)"

new_scratch out-of-range
printf '14 0\nd6 1 0 x\n' > calendar
"$LUNARCAL" 1200 1 1 </dev/null >out
check "year 1200: status" 1 $?
check "year 1200: message" "Solar Date out of range." "$(cat out)"
"$LUNARCAL" -i 2101 1 1 </dev/null >out
check "lunar 2101: status" 1 $?
check "lunar 2101: message" "Lunar Date out of range." "$(cat out)"
check "out of range: file untouched" "calendar out" "$(ls -A | tr '\n' ' ' | sed 's/ $//')"

new_scratch usage
printf '14 0\nd6 1 0 x\n' > calendar
"$LUNARCAL" -w -i 5 </dev/null >out 2>err
check "usage: status" 2 $?
check "usage: lines on stderr" "usage: lunarcal [--text] [--file PATH] [-w] [-i] [year month day [hour]]
       lunarcal --month [--monday] [year month] | --year [year]
       lunarcal --days N [--json] [-i] [year month day] | --json | --quiet
       lunarcal --ics [--years N] [--festivals] [-i] [year month day]
       lunarcal --check [--file PATH]" "$(cat err)"
check "usage: nothing on stdout" "" "$(cat out)"

# --quiet from a cron-like run: nothing on a day with nothing due, the due
# reminders on a day with some.
new_scratch quiet
printf '14 0\nM 16 0 Rent\n' > calendar
at "1995-06-15 10:40:12" setsid "$LUNARCAL" --quiet </dev/null >out 2>err
check "--quiet, nothing due: status 0" 0 $?
check "--quiet, nothing due: no output at all" "" "$(cat out err)"
at "1995-06-16 10:40:12" setsid "$LUNARCAL" --quiet </dev/null >out 2>err
check "--quiet, a reminder due: it alone" $'Today is Jun. 16\nIt is 16th. Rent' "$(cat out)"

new_scratch include-missing
printf '14 0\nM 15 0 Rent\ninclude nowhere\n' > calendar
at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null >out 2>err
check "missing include: status" 1 $?
check "missing include: named with its line" "include file not found: nowhere (calendar line 3)" "$(cat err)"
check "missing include: the reminders and the report" $'It is 15th. Rent\n'"$report_typical" "$(sed 1d out)"

finish
