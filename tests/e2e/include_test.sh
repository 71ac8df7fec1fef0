#!/usr/bin/env bash
# Include directives that cannot be followed: a loop or a chain too deep ends
# the run before the report; a file that is missing or cannot be read is named
# with its line on stderr, and the run goes on. Either way the reminder file
# is neither pruned nor touched.
source "$(dirname "$0")/lib.sh"

# expect_include_failure NAME MESSAGE [RUNNER...]: runs with calendar as it is.
expect_include_failure() {
  local name=$1 message=$2
  shift 2
  cp calendar ../before
  at "1995-06-15 12:00:00" "$@" "$LUNARCAL" </dev/null >out 2>err
  check "$name: status 1" 1 $?
  if [[ $message == "include file not found"* ]]; then
    check "$name: named on stderr" "$message" "$(cat err)"
    check "$name: the report follows" 1 "$(grep -c '^Solar : 06-15-1995' out)"
  else
    check "$name: message alone" "$message" "$(cat out)"
  fi
  check "$name: calendar untouched" "$(cksum <../before)" "$(cksum <calendar)"
  check "$name: no backup" no "$([ -e calendar.bak ] && echo yes || echo no)"
}

new_scratch directory
mkdir folder
printf '14 0\nd6 1 0 expired\nM 15 0 Rent\ninclude folder\n' > calendar
expect_include_failure "a directory as included file" "include file not found: folder (calendar line 4)"

new_scratch long-name
long=$(printf 'n%.0s' $(seq 100))
printf '14 0\nd6 1 0 expired\ninclude %s\n' "$long" > calendar
expect_include_failure "an include name of 100 characters, missing" "include file not found: $long (calendar line 3)"
printf 'M 15 0 from the long name\n' > "$long"
at "1995-06-15 12:00:00" "$LUNARCAL" </dev/null >out
check "an include name of 100 characters: read whole" 0 $?
check "an include name of 100 characters: pruned" $'14 0\ninclude '"$long" "$(cat calendar)"

new_scratch loop
printf 'include calendar\n' > other
printf '14 0\nd6 1 0 expired\ninclude other\n' > calendar
expect_include_failure "an include loop" "include loop: calendar"

new_scratch unreadable
printf 'M 15 0 secret\n' > private
chmod 000 private
printf '14 0\nd6 1 0 expired\ninclude private\n' > calendar
if [ "$(id -u)" -eq 0 ]; then
  # Root reads every file: the run goes to an ordinary user.
  chmod 777 . && chmod 666 calendar && chmod o+x "$scratch_root"
  if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    expect_include_failure "an unreadable included file" "include file not found: private (calendar line 3)" \
      setpriv --reuid=nobody --regid=nogroup --clear-groups
  else
    echo "skip: setpriv cannot change to the user nobody"
  fi
else
  expect_include_failure "an unreadable included file" "include file not found: private (calendar line 3)"
fi

finish
