#!/usr/bin/env bash
# The install tree: the program and its manual page, which renders without
# warnings, and the installed program runs.
source "$(dirname "$0")/lib.sh"
build_dir=${2:?usage: $0 lunarcal build-dir}

prefix="$scratch_root/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
check "install: status" 0 $?
check "install: the tree" $'bin/lunarcal\nshare/man/man1/lunarcal.1' "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
check "install: the program is executable" yes "$([ -x "$prefix/bin/lunarcal" ] && echo yes || echo no)"
if command -v groff >/dev/null; then
  check "manual page: no warnings" "" "$(groff -ww -z -man "$prefix/share/man/man1/lunarcal.1" 2>&1)"
fi
if command -v man >/dev/null; then
  check "manual page: renders" yes "$(man -l "$prefix/share/man/man1/lunarcal.1" 2>/dev/null | grep -q 'THE REMINDER FILE' && echo yes || echo no)"
fi

new_scratch installed-run
printf '14 0\n' > calendar
"$prefix/bin/lunarcal" 1995 6 15 10 </dev/null >out
check "installed program runs" "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday" "$(head -1 out)"

finish
