#!/usr/bin/env bash
# The iCalendar export read by the programs that users import it into, none
# of them written here: Python's icalendar parses it, recurring-ical-events
# expands it into exactly the days of the agenda, khal lists lunar birthdays
# on their days, calcurse imports every event. UIDs stay put when the file
# grows, and long or comma-rich texts come back whole.
source "$(dirname "$0")/lib.sh"

python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import icalendar, recurring_ical_events' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "FAIL ical_test needs python3-icalendar and python3-recurring-ical-events"; exit 1; }
for tool in khal calcurse; do
  command -v "$tool" >/dev/null || { echo "FAIL ical_test needs $tool"; exit 1; }
done

every_kind='8 0
6 17 3 Mother; birthday, with \ backslash
2 29 0 Leap day
M 31 1 Rent
W 5 0 Bins
L8 15 3 Mid-Autumn dinner
LL6 1 0 Grandpa
LM 1 0 Incense
T7 2 Tombs
d3 10 5 Train
*1 1 0 Passport
6 17 3 Mother; birthday, with \ backslash'

new_scratch parse
printf '%s\n' "$every_kind" > calendar
cp calendar before
at "2025-01-01 09:00:00" "$LUNARCAL" --ics --years 5 --festivals </dev/null >out.ics 2>err
check "export: status" 0 $?
check "export: nothing on stderr" "" "$(cat err)"
check "export: only reads the file" "$(cat before)" "$(cat calendar)"
check "export: no backup" "" "$(ls calendar.bak 2>/dev/null)"
check "parse: the form, every event whole, UIDs unique" "ok" "$("$python" - <<'PY'
import icalendar, datetime
raw = open("out.ics", "rb").read()
assert all(line.endswith(b"\r") for line in raw.split(b"\n")[:-1]), "a line without CRLF"
assert all(len(line) <= 76 for line in raw.split(b"\n")), "a line over 75 octets"
cal = icalendar.Calendar.from_ical(raw)
assert str(cal["VERSION"]) == "2.0" and str(cal["CALSCALE"]) == "GREGORIAN" and "PRODID" in cal
uids = []
for event in cal.walk("VEVENT"):
    start, end = event["DTSTART"].dt, event["DTEND"].dt
    assert type(start) is datetime.date and end == start + datetime.timedelta(days=1), event
    assert str(event["TRANSP"]) == "TRANSPARENT" and "DTSTAMP" in event and "DESCRIPTION" in event
    uids.append(str(event["UID"]))
todos = cal.walk("VTODO")
assert [str(t["SUMMARY"]) for t in todos] == ["Passport"], todos
assert len(uids) == len(set(uids)), "a UID twice"
alarms = [a for e in cal.walk("VEVENT") for a in e.walk("VALARM")]
assert alarms and all(str(a["ACTION"]) == "DISPLAY" and a["TRIGGER"].dt <= datetime.timedelta(0) for a in alarms)
print("ok")
PY
)"

# The window from 2025-01-01 to the end of 2029 holds 1826 days.
"$LUNARCAL" --days 1826 --json 2025 1 1 </dev/null >agenda.json 2>err
check "expand: the events are the agenda's days, date by date and text by text" "same" "$("$python" - <<'PY'
import icalendar, recurring_ical_events, json, datetime
cal = icalendar.Calendar.from_ical(open("out.ics", "rb").read())
events = recurring_ical_events.of(cal).between(datetime.date(2025, 1, 1), datetime.date(2030, 1, 1))
exported = sorted((e["DTSTART"].dt.isoformat(), str(e["SUMMARY"])) for e in events)
agenda = sorted((o["date"], o["text"]) for o in map(json.loads, open("agenda.json", encoding="utf-8"))
                if o["kind"] != "urgent")
if exported == agenda:
    print("same")
else:
    print("only exported:", sorted(set(exported) - set(agenda))[:5], "only in the agenda:", sorted(set(agenda) - set(exported))[:5])
PY
)"

new_scratch khal
mkdir -p cal config
cat > config/config <<KHAL_CONFIG
[calendars]
[[lunar]]
path = $PWD/cal
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = UTC
default_timezone = UTC
[sqlite]
path = $PWD/khal.db
KHAL_CONFIG
printf '%s\n' "$every_kind" > calendar
at "2025-01-01 09:00:00" "$LUNARCAL" --ics --years 5 </dev/null >out.ics
HOME=$PWD XDG_CONFIG_HOME=$PWD khal -c config/config import --batch -a lunar out.ics >import.out 2>&1
check "khal: imports the export" 0 $?
# khal list of the five years, the lines of one record's title.
listed() {
  HOME=$PWD khal -c config/config list --format "{start-date} {title}" --day-format "" 2025-01-01 2030-01-01 \
    2>/dev/null | grep -F " $1" | sort
}
# Mid-Autumn on lunar 8/15; Grandpa on the 1st of the leap sixth month in
# 2025, which has one, and of the sixth month in the other years.
check "khal: L8 15 on its days" \
  $'2025-10-06 Mid-Autumn dinner\n2026-09-25 Mid-Autumn dinner\n2027-09-15 Mid-Autumn dinner\n2028-10-03 Mid-Autumn dinner\n2029-09-22 Mid-Autumn dinner' \
  "$(listed Mid-Autumn)"
check "khal: LL6 1 on its days" \
  $'2025-07-25 Grandpa\n2026-07-14 Grandpa\n2027-07-04 Grandpa\n2028-07-22 Grandpa\n2029-07-11 Grandpa' "$(listed Grandpa)"

# Each event tells its lunar date, of a leap month too, in the language of the pages.
descriptions() { grep '^DESCRIPTION:[L农]' "$1" | grep -e '2025-07-25' -e '2025-10-06' | sort -u; }
check "descriptions: the lunar date of each event" \
  $'DESCRIPTION:Lunar date 2025-08-15 (on 2025-10-06)\r\nDESCRIPTION:Lunar date 2025-leap 06-01 (on 2025-07-25)\r' \
  "$(descriptions out.ics)"
at "2025-01-01 09:00:00" env LC_ALL=zh_CN.UTF-8 "$LUNARCAL" --ics --years 1 </dev/null >chinese.ics
check "descriptions: in Chinese" \
  $'DESCRIPTION:农历2025年八月十五 (2025-10-06)\r\nDESCRIPTION:农历2025年闰六月初一 (2025-07-25)\r' \
  "$(descriptions chinese.ics)"

new_scratch calcurse
printf '%s\n' "$every_kind" > calendar
at "2025-01-01 09:00:00" "$LUNARCAL" --ics --years 5 --festivals </dev/null >out.ics
events=$(grep -c '^BEGIN:VEVENT' out.ics)
HOME=$PWD calcurse -D "$PWD/data" -i out.ics >import.out 2>&1
check "calcurse: imports the export" 0 $?
check "calcurse: every event and the to-do, none skipped" "0 apps / $events events / 1 todo / 0 skipped" \
  "$(grep -o '[0-9]* apps / [0-9]* events / [0-9]* todo / [0-9]* skipped' import.out)"

new_scratch uids
printf '%s\n' "$every_kind" > calendar
at "2026-12-22 09:00:00" "$LUNARCAL" --ics --years 3 </dev/null >before.ics
{ printf '8 0\nW 2 0 A new record at the top\n'; printf '%s\n' "$every_kind" | sed 1d; } > calendar
at "2026-12-22 09:00:00" "$LUNARCAL" --ics --years 3 </dev/null >after.ics
check "uids: a record added at the top changes no other UID" "kept" "$("$python" - <<'PY'
import icalendar
def uids(name):
    cal = icalendar.Calendar.from_ical(open(name, "rb").read())
    return {str(c["UID"]): str(c["SUMMARY"]) for c in cal.walk() if c.name in ("VEVENT", "VTODO")}
before, after = uids("before.ics"), uids("after.ics")
new = {u: s for u, s in after.items() if u not in before}
kept = all(before[u] == after.get(u) for u in before)
print("kept" if kept and set(new.values()) == {"A new record at the top"} else (sorted(before), sorted(after)))
PY
)"
at "2027-12-22 09:00:00" "$LUNARCAL" --ics --years 2 </dev/null >next-year.ics
check "uids: the same for a lunar day exported a year later" "same" "$("$python" - <<'PY'
import icalendar
def by_day(name):
    cal = icalendar.Calendar.from_ical(open(name, "rb").read())
    return {(str(e["SUMMARY"]), e["DTSTART"].dt): str(e["UID"]) for e in cal.walk("VEVENT") if "RRULE" not in e}
a, b = by_day("after.ics"), by_day("next-year.ics")
common = set(a) & set(b)
print("same" if common and all(a[k] == b[k] for k in common) else "differ")
PY
)"

new_scratch folding
long=$(for i in 1 2 3 4 5 6 7 8 9; do printf '春节回家看望父母'; done)  # 72 characters, 216 bytes
printf '8 0\n1 10 0 %s\n1 11 0 Zhang, Wei; Li, Na \\ and co, ltd.\n' "$long" > calendar
at "2027-01-01 09:00:00" "$LUNARCAL" --ics --years 1 </dev/null >out.ics
check "folding: lines of at most 75 octets, each cut between characters" "ok" "$("$python" - "$long" <<'PY'
import icalendar, sys
raw = open("out.ics", "rb").read()
for line in raw.split(b"\r\n"):
    assert len(line) <= 75, line
    line.decode("utf-8")  # a cut inside a character would not decode
cal = icalendar.Calendar.from_ical(raw)
summaries = sorted(str(e["SUMMARY"]) for e in cal.walk("VEVENT"))
print("ok" if summaries == sorted([sys.argv[1], "Zhang, Wei; Li, Na \\ and co, ltd."]) else summaries)
PY
)"
check "escaping: commas, semicolons and backslashes escaped" 'SUMMARY:Zhang\, Wei\; Li\, Na \\ and co\, ltd.' \
  "$(grep -a '^SUMMARY:Zhang' out.ics | tr -d '\r')"

finish
