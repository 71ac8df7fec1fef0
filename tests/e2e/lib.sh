# Helpers of the end-to-end tests: a scratch directory per test, a frozen
# clock, and checks that count failures.
set -u
LUNARCAL=${1:?usage: $0 path/to/lunarcal}
LUNARCAL=$(readlink -f "$LUNARCAL")
export TZ=UTC
# The locale is each test's own: what the caller has set does not count.
unset LC_ALL LC_MESSAGES LANGUAGE LANG
# faketime preloads itself ahead of the sanitizer runtime of a sanitized build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
failures=0
passes=0
scratch_root=$(mktemp -d /tmp/lunarcal-e2e-XXXXXX)
started_at=$(date +%s)
# The faketime library keeps shared memory in /dev/shm for each process it is
# in, and removes it on exit; a run that a test kills leaves it behind. What
# such runs of this script left goes at its end: the files made since it
# began whose process is gone.
faketime_leftovers() {
  local file pid
  for file in $(find /dev/shm -maxdepth 1 -newermt "@$((started_at - 1))" \( -name 'faketime_shm_*' -o -name 'sem.faketime_sem_*' \) 2>/dev/null); do
    pid=${file##*_}
    [ -d "/proc/$pid" ] || rm -f "$file"
  done
}
clean_up() {
  chmod -R u+w "$scratch_root" 2>/dev/null
  faketime_leftovers
  rm -rf "$scratch_root"
}
trap clean_up EXIT

# new_scratch NAME: makes and enters an empty directory.
new_scratch() {
  mkdir -p "$scratch_root/$1" && cd "$scratch_root/$1" || exit 1
}

# The clock is frozen by preloading the faketime library into the program
# itself, never through the faketime command: that command waits for its
# program in a process of its own (which a Ctrl-C ends first, while the
# program is still putting the terminal back), and leaves shared memory in
# /dev/shm behind that a later run with the same process id trips over.
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$faketime_library" ] || { echo "the faketime library is missing"; exit 1; }

# frozen_words "YYYY-MM-DD hh:mm:ss" CMD...: sets the array `words` to CMD
# with the clock frozen there for the program. The library goes to the
# program alone, not to a wrapper before it (prlimit, timeout, strace),
# which would leave shared memory in /dev/shm.
frozen_words() {
  local when=$1 word placed=no
  shift
  words=()
  for word in "$@"; do
    if [ "$placed" == no ] && [ "$word" == "$LUNARCAL" ]; then
      words+=(env LD_PRELOAD="$faketime_library" FAKETIME="$when")
      placed=yes
    fi
    words+=("$word")
  done
  [ "$placed" == yes ] || words=(env LD_PRELOAD="$faketime_library" FAKETIME="$when" "$@")
}

# at "YYYY-MM-DD hh:mm:ss" CMD...: runs CMD with the clock frozen there. In
# the background, start "${words[@]}" of frozen_words instead, so that $! is
# the command's own process.
at() {
  frozen_words "$@"
  "${words[@]}"
}

# frozen_env "YYYY-MM-DD hh:mm:ss": the environment words that freeze the
# clock there, for a command line typed into a terminal.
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
