#!/usr/bin/env bash
# The calendar page on a real terminal, in English and in Chinese: the whole
# page on the screen, its colours, today, no key wait, and a reminder file
# whose bytes and attribute the page leaves as they were.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tmux.sh"
golden=$(dirname "$(readlink -f "$0")")/../golden

# show_page LANG ENV YEAR MONTH: the page in a fresh 80x25 pane, today 22 December 2026.
show_page() {
  start_pane "LANG=$1 $2 $(frozen_env '2026-12-22 09:00:00') '$LUNARCAL' --month $3 $4"
  wait_for "EXIT="
}
# colour_row TEXT: with its escapes, the first row of the pane whose text holds TEXT.
colour_row() {
  local row
  row=$(screen_text | grep -nF -- "$1" | head -n 1 | cut -d: -f1)
  [ -n "$row" ] && tmux_ capture-pane -p -e | sed -n "${row}p"
}
has() { grep -qF -- "$2" <<<"$1" && echo yes || echo no; }
# row_has TEXT ESCAPES: yes when the first row that holds TEXT holds ESCAPES,
# looked at again for up to 2 s: a capture once came back without them. The
# pane goes to standard error when it never does.
row_has() {
  for _ in $(seq 20); do
    [ "$(has "$(colour_row "$1")" "$2")" = yes ] && { echo yes; return; }
    sleep 0.1
  done
  echo no
  tmux_ capture-pane -p -e | cat -v | sed 's/^/  | /' >&2
}

attributes_supported=no
probe=$(mktemp -p /tmp)
setfattr -n user.lunarcal-probe -v 1 "$probe" 2>/dev/null && attributes_supported=yes
rm -f "$probe"

for lang in C zh_CN.UTF-8; do
  suffix=en
  [ "$lang" = C ] || suffix=zh

  new_scratch "september-$suffix"
  cp "$golden/calendar" calendar
  cp calendar calendar.before
  [ $attributes_supported = yes ] && setfattr -n user.DOSATTRIB -v '"0x0"' calendar
  show_page "$lang" "" 2026 9
  check "$lang: the whole page, nothing cut" "$(cat "$golden/2026-09.$suffix.txt")"$'\nEXIT=0' "$(screen_text | head -n "$(($(wc -l < "$golden/2026-09.$suffix.txt") + 1))")"
  check "$lang: Mid-Autumn in bold red" yes "$(row_has '25 * !' $'\e[1m\e[31m 25 ')"
  check "$lang: its reminder mark in yellow" yes "$(row_has '25 * !' $'\e[1m\e[33m!')"
  check "$lang: White Dew in green" yes "$(row_has '   7  +' $'\e[32m+')"
  check "$lang: the reminder file's bytes" "" "$(cmp calendar calendar.before)"
  check "$lang: nothing written beside it" "calendar calendar.before" "$(ls -A | tr '\n' ' ' | sed 's/ $//')"
  [ $attributes_supported = yes ] &&
    check "$lang: the file is not hidden" 0x0 "$(getfattr --only-values -n user.DOSATTRIB calendar 2>/dev/null)"

  new_scratch "december-$suffix"
  cp "$golden/calendar" calendar
  show_page "$lang" "" 2026 12
  check "$lang: December whole" "$(cat "$golden/2026-12.$suffix.txt")" "$(screen_text | head -n "$(wc -l < "$golden/2026-12.$suffix.txt")")"
  check "$lang: today in reverse video" yes "$(row_has '[22]' $'\e[7m[22]')"
done

new_scratch no-colour
cp "$golden/calendar" calendar
show_page C NO_COLOR=1 2026 9
check "NO_COLOR: no colour" 0 "$(tmux_ capture-pane -p -e | grep -c $'\e\\[3[0-7]m')"
check "NO_COLOR: the festival in bold" yes "$(row_has '25 * !' $'\e[1m 25 ')"
check "NO_COLOR: the same page" "$(cat "$golden/2026-09.en.txt")" "$(screen_text | head -n "$(wc -l < "$golden/2026-09.en.txt")")"
show_page C NO_COLOR=1 2026 12
check "NO_COLOR: today in reverse video" yes "$(row_has '[22]' $'\e[7m[22]')"

# --text and a pipe: the same page without any escape.
new_scratch plain
cp "$golden/calendar" calendar
start_pane "$(frozen_env '2026-12-22 09:00:00') '$LUNARCAL' --text --month 2026 9 > page-on-tty; script -qec \"$(frozen_env '2026-12-22 09:00:00') '$LUNARCAL' --text --month 2026 9\" /dev/null > bytes"
wait_for "EXIT="
check "--text on a terminal: no escapes" 0 "$(grep -c $'\e' bytes)"
check "--text on a terminal: the page" "$(sed 's/$/\r/' "$golden/2026-09.en.txt")" "$(cat bytes)"
LANG=C at '2026-12-22 09:00:00' "$LUNARCAL" --month 2026 9 </dev/null | cat > piped
check "a pipe: the golden page" "" "$(cmp piped "$golden/2026-09.en.txt")"

finish
