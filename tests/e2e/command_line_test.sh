#!/usr/bin/env bash
# The options, their errors, plain text in pipes and files, and the default
# offsets of a run without a reminder file.
source "$(dirname "$0")/lib.sh"

usage="usage: lunarcal [--text] [--file PATH] [-w] [-i] [year month day [hour]]
       lunarcal --month [--monday] [year month] | --year [year]
       lunarcal --days N [--json] [-i] [year month day] | --json | --quiet
       lunarcal --ics [--years N] [--festivals] [-i] [year month day]
       lunarcal --check [--file PATH]"
report_1="Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday"
report_2="Local Time: 10:40:12.00;    Beijing Winter Time:  Friday, 00:40:12.00"

new_scratch help-and-version
printf '14 0\nd6 1 0 gone\n' > calendar
"$LUNARCAL" --help </dev/null >out 2>err
check "--help: status 0" 0 $?
check "--help: usage first" "$usage" "$(head -n 5 out)"
check "--help: every record kind" 10 "$(grep -cE '^  (6 17 3|L8 15 3|M 1 2|LM 1 0|W 5 0|T7 2|d12 31 5|\*1 1 0|- Birthdays|include) ' out)"
check "--help: nothing on stderr" "" "$(cat err)"
"$LUNARCAL" --version </dev/null >out 2>err
check "--version: status 0" 0 $?
check "--version: name and version" 1 "$(grep -cE '^lunarcal [0-9]+\.[0-9]+\.[0-9]+$' out)"
check "--help and --version read and change nothing" $'14 0\nd6 1 0 gone' "$(cat calendar)"

new_scratch errors
printf '14 0\n' > calendar
for case in "--frobnicate 2026 12 22|lunarcal: unknown option '--frobnicate'" \
            "--file|lunarcal: option '--file' needs a file name" \
            "-w --nope|lunarcal: unknown option '--nope'"; do
  args=${case%%|*}
  # shellcheck disable=SC2086
  "$LUNARCAL" $args </dev/null >out 2>err
  check "$args: status 2" 2 $?
  check "$args: message and usage on stderr" "${case#*|}"$'\n'"$usage" "$(cat err)"
  check "$args: nothing on stdout" "" "$(cat out)"
done
"$LUNARCAL" -w -i 5 </dev/null >out 2>err
check "too few date numbers: status 2" 2 $?
check "too few date numbers: usage on stderr" "$usage" "$(cat err)"

# Plain text in a pipe and in a file: the box's lines, the report, the banners.
new_scratch plain-text
printf '14 0\n6 17 3 Mother'"'"'s birthday\nd6 10 0 Pay the bill\nM 15 0 Rent\nL5 18 0 lunar 5/18\nT11 0 Grain in Ear\n' > calendar
at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null | cat >piped
expected=$'Today is Jun. 15\nJun. 17:  Mother\'s birthday\nIt is 15th. Rent\nJun. 15:  lunar 5/18\n'"$report_1"$'\n'"$report_2"
check "pipe: plain lines, no bell" "$expected" "$(cat piped)"
check "pipe: no control byte but line ends" 0 "$(tr -d '\n' <piped | grep -c $'[\x01-\x1f\x7f]')"
printf '14 0\nM 15 0 Rent\n' > calendar
at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null >file
check "file: the same lines" $'Today is Jun. 15\nIt is 15th. Rent\n'"$report_1"$'\n'"$report_2" "$(cat file)"
at "1995-06-15 10:40:12" "$LUNARCAL" --text -i 1995 8 15 10 </dev/null >file
check "--text: banners as lines after the report" \
  $'Solar : 09-09-1995;         Lunar : 08-15-1995;   Saturday\nLocal Time: 10:40:12.00;    Beijing Winter Time:  Sunday, 00:40:12.00\nMid-Autumn Festival!!\nEnjoy the Full Moon!!!' \
  "$(cat file)"

# --file: another reminder file, includes beside it, its backup beside it.
new_scratch other-file
mkdir -p notes/work
printf '14 0\nd6 1 0 gone\nM 15 0 mine\ninclude work/projects\n' > notes/reminders
printf 'M 15 0 from work\n' > notes/work/projects
for option in "--file notes/reminders" "--file=notes/reminders"; do
  # shellcheck disable=SC2086
  at "1995-06-15 10:40:12" "$LUNARCAL" $option </dev/null >out 2>err
  check "$option: status 0" 0 $?
  check "$option: its reminders and includes" $'Today is Jun. 15\nIt is 15th. mine\nIt is 15th. from work' "$(head -n 3 out)"
done
check "--file: pruned" $'14 0\nM 15 0 mine\ninclude work/projects' "$(cat notes/reminders)"
check "--file: backup beside it" $'14 0\nd6 1 0 gone\nM 15 0 mine\ninclude work/projects' "$(cat notes/reminders.bak)"
check "--file: nothing in the current folder" "err notes out" "$(ls | tr '\n' ' ' | sed 's/ $//')"
# A --file that cannot be read, from a cron-like run: no terminal, no input.
mkdir -p notes/folder
for case in "notes/none:No such file or directory" "notes/folder:Is a directory" "/dev/null:not a regular file"; do
  path=${case%%:*}
  at "1995-06-15 10:40:12" setsid "$LUNARCAL" --file "$path" </dev/null >out 2>err
  check "--file $path: status 1" 1 $?
  check "--file $path: said on stderr" "lunarcal: $path: ${case#*:}" "$(cat err)"
  check "--file $path: nothing on stdout" "" "$(cat out)"
done

# Without a reminder file, the Beijing time follows the time zone.
new_scratch default-offsets
TZ=America/New_York at "1995-01-15 10:40:12" "$LUNARCAL" </dev/null >out
check "New York in winter: 13 hours on" "Local Time: 10:40:12.00;    Beijing Winter Time:  Sunday, 23:40:12.00" "$(tail -n 1 out)"
TZ=Asia/Shanghai at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null >out
check "Shanghai: Beijing time is local time" "$report_2" "$(tail -n 1 out | sed 's/Thursday, 10/Friday, 00/')"
check "Shanghai: the same hour" "Local Time: 10:40:12.00;    Beijing Winter Time:  Thursday, 10:40:12.00" "$(tail -n 1 out)"
printf '14 0\n' > calendar
TZ=Asia/Shanghai at "1995-06-15 10:40:12" "$LUNARCAL" </dev/null >out
check "a file's offsets still count" "$report_2" "$(tail -n 1 out)"

finish
