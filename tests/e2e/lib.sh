# Helpers of the end-to-end tests: a scratch directory per test, a frozen
# clock, and checks that count failures.
set -u
LUNARCAL=${1:?usage: $0 path/to/lunarcal}
LUNARCAL=$(readlink -f "$LUNARCAL")
export TZ=UTC
# faketime preloads itself ahead of the sanitizer runtime of a sanitized build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
failures=0
passes=0
scratch_root=$(mktemp -d /tmp/lunarcal-e2e-XXXXXX)
trap 'chmod -R u+w "$scratch_root" 2>/dev/null; rm -rf "$scratch_root"' EXIT

# new_scratch NAME: makes and enters an empty directory.
new_scratch() {
  mkdir -p "$scratch_root/$1" && cd "$scratch_root/$1" || exit 1
}

# at "YYYY-MM-DD hh:mm:ss" CMD...: runs CMD with the clock frozen there.
at() {
  local when=$1
  shift
  faketime -f "$when" "$@"
}

# frozen_env "YYYY-MM-DD hh:mm:ss": the environment words that freeze the
# clock there, for a run that must itself be the process a terminal signals:
# the faketime command waits for its program in a process of its own, which a
# Ctrl-C ends first, while the program is still putting the terminal back.
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
frozen_env() { echo "LD_PRELOAD=$faketime_library FAKETIME='$1'"; }

# check NAME EXPECTED ACTUAL
check() {
  if [ "$2" == "$3" ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
  fi
}

finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
