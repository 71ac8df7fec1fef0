#!/usr/bin/env bash
# The install tree: the program and its manual page, which renders without
# warnings, and the installed program runs.
source "$(dirname "$0")/lib.sh"
build_dir=${2:?usage: $0 lunarcal build-dir}

prefix="$scratch_root/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
check "install: status" 0 $?
check "install: the tree" \
  $'bin/lunarcal\nshare/bash-completion/completions/lunarcal\nshare/doc/lunarcal/changelog.gz\nshare/doc/lunarcal/copyright\nshare/man/man1/lunarcal.1.gz' \
  "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
check "install: the program is executable" yes "$([ -x "$prefix/bin/lunarcal" ] && echo yes || echo no)"
if command -v groff >/dev/null; then
  check "manual page: no warnings" "" "$(gzip -dc "$prefix/share/man/man1/lunarcal.1.gz" | groff -ww -z -man -Tutf8 2>&1)"
fi
if command -v man >/dev/null; then
  check "manual page: renders" yes "$(man -l "$prefix/share/man/man1/lunarcal.1.gz" 2>/dev/null | grep -q 'THE REMINDER FILE' && echo yes || echo no)"
fi
check "changelog: a Debian changelog" yes "$(gzip -dc "$prefix/share/doc/lunarcal/changelog.gz" | head -n 1 | grep -q '^lunarcal (' && echo yes || echo no)"

# The completion offers the options, and file names after --file.
completions() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _lunarcal; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$prefix/share/bash-completion/completions/lunarcal" "$@"
}
new_scratch completion
touch reminders notes.txt
check "completion: options" $'--file' "$(completions lunarcal --fi)"
check "completion: the agenda and JSON" $'--days\n--json' "$(completions lunarcal --d; completions lunarcal --j)"
check "completion: file names after --file" $'notes.txt\nreminders' "$(completions lunarcal --file '' | sort)"
check "completion: file names after --file=" "--file=reminders" "$(completions lunarcal --file=rem)"

new_scratch installed-run
printf '14 0\n' > calendar
"$prefix/bin/lunarcal" 1995 6 15 10 </dev/null >out
check "installed program runs" "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday" "$(head -1 out)"

finish
