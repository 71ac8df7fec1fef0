#!/usr/bin/env bash
# The program on a real terminal: an 80x25 tmux pane, read with capture-pane.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tmux.sh"

report_typical_1="Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday"
report_typical_2="Local Time: 10:40:12.00;    Beijing Winter Time:  Friday, 00:40:12.00"

# The box of the typical run: width 34 (widest text 19), height 9, window (23, 9, 57, 17).
new_scratch box
printf '14 0\n6 17 3 Mother'"'"'s birthday\nd6 10 0 Pay the bill\nM 15 0 Rent\n' > calendar
start_pane "stty -g > modes-before; $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'; stty -g > modes-after"
wait_for "Today is Jun. 15"
check "box: title at column 31 of row 11" "$(spaces 30)Today is Jun. 15" "$(screen_row 11)"
check "box: first entry at column 25 of row 14" "$(spaces 24)Jun. 17:  Mother's birthday" "$(screen_row 14)"
check "box: second entry on row 15" "$(spaces 24)It is 15th. Rent" "$(screen_row 15)"
check "box: entries yellow on blue" yes \
  "$(screen_colours_row 14 | grep -qE $'\e\\[44m.*\e\\[93mJun. 17' && echo yes || echo no)"
check "box: blue from column 23 to 57" "$(spaces 22)" "$(screen_colours_row 9 | sed 's/\x1b\[[0-9;]*m//g' | cut -c1-22)"
key
wait_for "EXIT="
check "after the key: report on row 1" "$report_typical_1" "$(screen_row 1)"
check "after the key: report on row 2" "$report_typical_2" "$(screen_row 2)"
check "after the key: what the prune did, below the report" \
  "lunarcal: removed 1 passed one-time reminder from calendar; the old content is in calendar.bak" "$(screen_row 3)$(screen_row 4)"
check "after the key: nothing else" "EXIT=0" "$(screen_row 5)"
check "modes restored after a normal run" "$(cat modes-before)" "$(cat modes-after)"
check "box: pruned" $'14 0\n6 17 3 Mother\'s birthday\nM 15 0 Rent' "$(cat calendar)"

# Ctrl-C while the box waits: modes restored, nothing pruned.
new_scratch interrupt
printf '14 0\nd6 10 0 Pay the bill\nM 15 0 Rent\n' > calendar
cp calendar before
start_pane "trap 'echo caught' INT; stty -g > modes-before; $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'; echo \$? > status; stty -g > modes-after"
wait_for "Today is Jun. 15"
key C-c
wait_for "EXIT="
check "Ctrl-C: status of SIGINT" "130" "$(cat status)"
check "Ctrl-C: the box is gone" "" "$(screen_text | grep -F 'Today is')"
check "Ctrl-C: modes restored" "$(cat modes-before)" "$(cat modes-after)"
check "Ctrl-C: nothing pruned" "$(cat before)" "$(cat calendar)"
check "Ctrl-C: no backup" "before calendar modes-after modes-before status" "$(ls -A | sort | tr '\n' ' ' | sed 's/ $//')"

# Every signal that ends a run while the box waits leaves the terminal as
# it was: modes, cursor, a clean screen; the status is the signal's, and
# nothing is pruned. Keys for those a terminal sends, kill for the others.
cursor_shown() { tmux_ display -p '#{cursor_flag}'; }
for how in "key:C-\\:QUIT" kill::QUIT kill::HUP kill::TERM kill::USR1 kill::ALRM kill::PIPE kill::ABRT kill::SEGV; do
  IFS=: read -r by what signal <<<"$how"
  new_scratch "signal-$signal-$by"
  printf '14 0\nd6 10 0 Pay the bill\nM 15 0 Rent\n' > calendar
  cp calendar before
  start_pane "stty -g > modes-before; echo \$\$ > shell; $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'; echo \$? > status; stty -g > modes-after; clear"
  wait_for "Today is Jun. 15"
  if [ "$by" == key ]; then
    key "$what"
  else
    pkill "-$signal" -P "$(cat shell)"
  fi
  wait_for "EXIT="
  check "SIG$signal by $by: the signal's status" "$((128 + $(kill -l "$signal")))" "$(cat status)"
  check "SIG$signal by $by: modes restored" "$(cat modes-before)" "$(cat modes-after)"
  check "SIG$signal by $by: the cursor shown" 1 "$(cursor_shown)"
  check "SIG$signal by $by: nothing pruned" "$(cat before)" "$(cat calendar)"
  check "SIG$signal by $by: no backup" no "$([ -e calendar.bak ] && echo yes || echo no)"
done
new_scratch signal-box-cleared
printf '14 0\nM 15 0 Rent\n' > calendar
start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'; echo"
wait_for "Today is Jun. 15"
key 'C-\'
wait_for "EXIT="
check "SIGQUIT: the box is gone" "" "$(screen_text | grep -F 'Today is')"

# Ctrl-Z at the box: the shell gets its terminal back while the run is
# stopped; after fg the box is painted again and any key ends the wait.
new_scratch stop-and-continue
printf '14 0\nd6 10 0 Pay the bill\nM 15 0 Rent\n' > calendar
start_pane "exec bash --norc --noprofile -i"
sleep 0.5
tmux_ send-keys "PS1='$ '; stty -g > modes-before; $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'; echo EXIT=\$?" Enter
wait_for "Today is Jun. 15"
key C-z
wait_for "Stopped"
tmux_ send-keys "stty -g > modes-stopped; echo cursor-\$((1))" Enter
wait_for "cursor-1"
check "Ctrl-Z: the cursor shown while stopped" 1 "$(cursor_shown)"
check "Ctrl-Z: the shell's modes while stopped" "$(cat modes-before)" "$(cat modes-stopped)"
tmux_ send-keys "clear; fg" Enter
wait_for "Today is Jun. 15"
check "fg: the box painted again" "$(spaces 30)Today is Jun. 15" "$(screen_row 11)"
key x
wait_for "removed 1 passed"
check "fg: any key ends the wait, and the run prunes" $'14 0\nM 15 0 Rent' "$(cat calendar)"

# Mid-Autumn: the prompt two rows under the report, then both banners.
new_scratch mid-autumn
printf '14 0\n' > calendar
start_pane "clear; echo one; echo two; $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL' -i 1995 8 15"
wait_for "Guess what"
check "Mid-Autumn: report under the earlier lines" \
  "Solar : 09-09-1995;         Lunar : 08-15-1995;   Saturday" "$(screen_row 3)"
check "Mid-Autumn: two blank rows" "|" "$(screen_row 5)|$(screen_row 6)"
check "Mid-Autumn: prompt" "Guess what the chinese festival is today?" "$(screen_row 7)"
check "Mid-Autumn: prompt's second line" \
  "Hit [RET] to see the answer and hit again to continue." "$(screen_row 8)"
key
wait_for "Mid-Autumn Festival!!"
check "Mid-Autumn: first banner at column 29 of row 13" "$(spaces 28)Mid-Autumn Festival!!" "$(screen_row 13 | sed 's/ *$//')"
key
wait_for "Enjoy the Full Moon!!!"
key
wait_for "EXIT="
check "Mid-Autumn: the report on the screen at the end" \
  $'Solar : 09-09-1995;         Lunar : 08-15-1995;   Saturday\nLocal Time: 00:40:12.00;    Beijing Winter Time:  Saturday, 14:40:12.00\nEXIT=0' \
  "$(screen_text | grep -v '^$')"

# The memorial: the mourning line stays three seconds, then the banner waits.
new_scratch memorial
printf '14 0\n' > calendar
start_pane "clear; $(frozen_env '1995-06-04 08:00:00') '$LUNARCAL'"
wait_for "Let's mourn"
check "memorial: mourning line two rows under the report" \
  "Let's mourn our brothers and sisters for a second." "$(screen_row 5)"
check "memorial: black on red" yes "$(screen_colours_row 5 | grep -q $'\e\\[30m\e\\[41mLet' && echo yes || echo no)"
wait_for "Do you remember"
check "memorial: banner text from column 14 of row 13" \
  "$(spaces 13)Do you remember the black day and the red square?!" "$(screen_row 13 | sed 's/ *$//')"
key
wait_for "EXIT="
check "memorial: the report on the screen at the end" "Solar : 06-04-1995;" "$(screen_row 1 | cut -c1-19)"

# A Chinese reminder is shown intact.
new_scratch chinese
printf '14 0\nM 15 0 生日快乐 party\n' > calendar
start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'"
wait_for "party"
check "Chinese reminder intact" "It is 15th. 生日快乐 party" "$(screen_text | grep -o 'It is.*party')"
key
wait_for "EXIT="

# With TERM=dumb the terminal is treated as none: plain text, no key wait,
# and the bell stays.
new_scratch dumb
printf '14 0\nM 15 0 Rent\n' > calendar
start_pane "clear; TERM=dumb $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL' | od -c > bytes; TERM=dumb $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'"
wait_for "EXIT="
check "TERM=dumb: the box as plain lines, then the report" "Today is Jun. 15|It is 15th. Rent|$report_typical_1|$report_typical_2|EXIT=0" \
  "$(screen_row 1)|$(screen_row 2)|$(screen_row 3)|$(screen_row 4)|$(screen_row 5)"

# --text on a terminal: plain text byte for byte, the bell before the box's lines.
new_scratch text-option
printf '14 0\nM 15 0 Rent\n' > calendar
start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL' --text > /dev/tty 2>&1; script -qec \"$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL' --text\" /dev/null > bytes"
wait_for "EXIT="
check "--text: no key wait, plain lines" "Today is Jun. 15|It is 15th. Rent|$report_typical_1|$report_typical_2" \
  "$(screen_row 1)|$(screen_row 2)|$(screen_row 3)|$(screen_row 4)"
check "--text: the bytes on a terminal" "$(printf '\aToday is Jun. 15\r\nIt is 15th. Rent\r\n%s\r\n%s\r\n' "$report_typical_1" "$report_typical_2" | od -c)" "$(od -c < bytes)"

# NO_COLOR: the box in reverse video, no colour sent.
new_scratch no-colour
printf '14 0\nM 15 0 Rent\n' > calendar
start_pane "NO_COLOR=1 $(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'"
wait_for "Today is Jun. 15"
check "NO_COLOR: the box in reverse video" yes "$(screen_colours_row 14 | grep -q $'\e\\[7m' && echo yes || echo no)"
check "NO_COLOR: no colour" 0 "$(tmux_ capture-pane -p -e | grep -c $'\e\\[[349][0-7]m')"
key
wait_for "EXIT="

# A file name from the reminder file sends no escape sequence to the terminal.
new_scratch escape-in-a-name
name=$(printf '\033[2Jx')
printf 'include %s\n' "$name" > "$name"
printf '14 0\ninclude %s\n' "$name" > calendar
start_pane "clear; echo before; '$LUNARCAL'"
wait_for "EXIT="
check "escape in a name: the screen is not cleared" "before" "$(screen_row 1)"
check "escape in a name: shown harmless" "include loop: ?[2Jx" "$(screen_row 2)"

# Control characters of a reminder do nothing on the terminal: each shows as ?
# (a lone CR ends its line).
new_scratch controls-in-the-box
printf '14 0\nM 15 0 back\b\b\bXY\eZ\aW\tend\n' > calendar
start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'"
wait_for "Today is Jun. 15"
check "control characters in the box: shown as ?" "It is 15th. back???XY?Z?W end" "$(screen_text | grep -o 'It is.*end')"
check "control characters in the box: the box edge stands" yes \
  "$(screen_colours_row 14 | sed 's/\x1b\[[0-9;]*m//g' | grep -q '^ *It is 15th. back???XY?Z?W end *$' && echo yes || echo no)"
key
wait_for "EXIT="

# A terminal smaller than the screen: the box is cut, but the reminders and
# the report follow in full, wrapped as ordinary output.
new_scratch small-terminal
printf '14 0\n6 17 3 Mother'"'"'s birthday\nM 15 0 Rent\n' > calendar
start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'" 60 20
wait_for "Today is Jun. 15"
key
wait_for "EXIT="
check "60x20: the reminders in full" "Today is Jun. 15|Jun. 17:  Mother's birthday|It is 15th. Rent" \
  "$(screen_row 1)|$(screen_row 2)|$(screen_row 3)"
check "60x20: the date line whole" 1 "$(joined_text | grep -cxF "$report_typical_1")"
check "60x20: the time line whole, wrapped" 1 "$(joined_text | grep -cxF "$report_typical_2")"

new_scratch large-terminal
printf '14 0\n6 17 3 Mother'"'"'s birthday\nM 15 0 Rent\n' > calendar
start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'" 120 40
wait_for "Today is Jun. 15"
check "120x40: the box where it stands on 80x25" "$(spaces 30)Today is Jun. 15" "$(screen_row 11 | sed 's/ *$//')"
key
wait_for "EXIT="
check "120x40: the report on rows 1 and 2" "$report_typical_1|$report_typical_2|EXIT=0" \
  "$(screen_row 1)|$(screen_row 2)|$(screen_row 3)"

# 25 due reminders: the box pages, and every one is shown; at 80x25 and 100x40.
for size in "80 25" "100 40"; do
  new_scratch "many-reminders-${size/ /x}"
  { echo "14 0"; for i in $(seq 1 25); do echo "M 15 0 reminder number $i"; done; } > calendar
  start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'" $size
  wait_for "reminder number 18"
  check "$size: page 1 ends with the 18th" "" "$(screen_text | grep -F 'reminder number 19')"
  check "$size: the bottom edge says more" 1 "$(screen_text | grep -c 'any key: more (1/2)')"
  key
  wait_for "reminder number 25"
  check "$size: page 2 from the 19th" 1 "$(screen_text | grep -c 'reminder number 19$')"
  check "$size: the last page says any key goes on" 1 "$(screen_text | grep -c 'any key goes on')"
  key
  wait_for "EXIT="
  check "$size: the report after the last page" "$report_typical_1" "$(screen_row 1)"
done

# Long messages stay inside the box on a large terminal: Latin, Chinese and
# combining characters, each cut with "…"; the entry below each is intact.
new_scratch long-messages
latin=$(printf 'L%.0s' $(seq 79))
chinese=$(printf '春%.0s' $(seq 79))
combining=$(printf 'e\xcc\x81%.0s' $(seq 79))
printf '14 0\nM 15 0 %s\nW 4 0 after latin\nM 15 0 %s\nW 4 0 after chinese\nM 15 0 %s\nW 4 0 after combining\n' \
  "$latin" "$chinese" "$combining" > calendar
start_pane "$(frozen_env '1995-06-15 10:40:12') '$LUNARCAL'" 100 40
wait_for "after combining"
widest_row=$(screen_text | python3 -c '
import sys, unicodedata
def columns(ch):
    if unicodedata.combining(ch): return 0
    return 2 if unicodedata.east_asian_width(ch) in "WF" else 1
print(max(sum(columns(ch) for ch in line.rstrip()) for line in sys.stdin))')
check "long messages: nothing past column 79" yes "$([ "$widest_row" -le 79 ] && echo yes || echo "no: $widest_row")"
for what in latin:L chinese:春; do
  name=${what%%:*} letter=${what#*:}
  check "long messages: the $name one cut with …" 1 "$(screen_text | grep -cE "It is 15th\. ($letter)+…")"
done
# The reading's line piece counts 79 characters, a mark among them: the
# accented letters stand whole, each in one column.
accented=$(printf 'e\xcc\x81')
check "long messages: the combining one, 39 letters in as many columns" 1 \
  "$(screen_text | grep -cE "It is 15th\. ($accented){39} *$")"
for name in latin chinese combining; do
  check "long messages: the entry after the $name one intact" 1 "$(screen_text | grep -c "Thursday:  after $name *$")"
done
key
wait_for "EXIT="

# Memory that runs out while the terminal is in raw mode: the modes come back.
if ldd "$LUNARCAL" 2>/dev/null | grep -q 'libasan\|libubsan'; then
  echo "skip: a sanitized build cannot run under a memory limit"
else
  new_scratch out-of-memory
  awk 'BEGIN { print "14 0"; for (i = 0; i < 1000000; i++) printf "M %d 0 a record of a file too big for the memory left %d\n", 1 + i % 28, i }' > calendar
  start_pane "stty -g > modes-before; (ulimit -v 40000; '$LUNARCAL' 1995 6 15); echo \$? > status; stty -g > modes-after"
  wait_for "EXIT="
  check "out of memory: status 1" 1 "$(cat status)"
  check "out of memory: the message" 1 "$(screen_text | grep -cxF 'lunarcal: out of memory')"
  check "out of memory: modes restored" "$(cat modes-before)" "$(cat modes-after)"
fi

finish
