#!/usr/bin/env bash
# The agenda and the JSON of the built program, read by a JSON parser that no
# one here wrote: every line parses, texts of every sort come back whole, a
# byte that is no UTF-8 comes back as U+FFFD, and the file is only read.
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || { echo "SKIP agenda_test: no python3"; exit 0; }

new_scratch json
# Quotes, a backslash, a tab and a form feed, Chinese, and a lone 0xFF byte.
printf '8 0\n1 10 0 say "hi" \\ back\tslash\f!\nW 3 0 春节回家\nd1 12 0 bad \377 byte\n*1 1 0 urgent\n' > calendar
cp calendar before
"$LUNARCAL" --days 14 --json 2027 1 5 </dev/null >out 2>err
check "json: status" 0 $?
check "json: nothing on stderr" "" "$(cat err)"
check "json: every line parses, and the texts round-trip" \
  $'2027-01-05 urgent urgent calendar:5\n2027-01-05 solar_term Minor Cold -\n2027-01-06 weekly 春节回家 calendar:3\n2027-01-10 dated say "hi" \\ back\tslash\f! calendar:2\n2027-01-12 one_time bad \357\277\275 byte calendar:4\n2027-01-13 weekly 春节回家 calendar:3\n2027-01-15 festival Laba Festival -' \
  "$(python3 -c '
import json, sys
for line in open("out", encoding="utf-8"):
    o = json.loads(line)
    assert set(o["lunar"]) == {"year", "month", "day", "leap"}, o
    assert 0 <= o["weekday"] <= 6, o
    where = "%s:%d" % (o["file"], o["line"]) if "file" in o else "-"
    print(o["date"], o["kind"], o["text"], where)
')"
check "json: the file is only read" "$(cat before)" "$(cat calendar)"
check "json: no backup" "" "$(ls calendar.bak 2>/dev/null)"

new_scratch due-json
printf '8 0\n1 7 3 soon\nd1 1 0 passed\n' > calendar
cp calendar before
at "2027-01-05 09:00:00" "$LUNARCAL" --json </dev/null >out 2>err
check "due json: status" 0 $?
check "due json: the due reminder with the days until it" "2027-01-07 dated soon 2 3" \
  "$(python3 -c '
import json
for line in open("out", encoding="utf-8"):
    o = json.loads(line)
    print(o["date"], o["kind"], o["text"], o["due_in"], o["lead_days"])
')"
check "due json: a run for today that only reads" "$(cat before)" "$(cat calendar)"

new_scratch agenda-range
"$LUNARCAL" --days 3661 </dev/null >out 2>err
check "days: more than 3660 is a usage error" 2 $?
"$LUNARCAL" --days 0 </dev/null >out 2>err
check "days: 0 is a usage error" 2 $?
check "days: says why" "lunarcal: option '--days' takes a number of days from 1 to 3660, as in --days 30" "$(head -n 1 err)"

finish
