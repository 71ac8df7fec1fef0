#!/usr/bin/env bash
# The README's examples are the program's real output: every code block that
# begins with "$ lunarcal" is run and its output compared with the block.
# Each runs in a folder holding the README's reminder file (without its
# include line), with the clock at 22 December 2026, 10:40:12, unless a
# comment "<!-- reminder file: TEXT -->" before the block gives the file.
source "$(dirname "$0")/lib.sh"
readme=$(readlink -f "$(dirname "$0")/../../README.md")

new_scratch readme
mkdir bin
ln -s "$LUNARCAL" bin/lunarcal
python3 - "$readme" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
blocks = re.findall(r"((?:<!-- reminder file: (.*?) -->\n)?)```\n(.*?)```\n", text, re.S)
file_block = text.split("## A reminder file, line by line", 1)[1].split("```\n", 2)[1]
default_file = "".join(line + "\n" for line in file_block.splitlines() if not line.startswith("include "))
number = 0
for _, given_file, body in blocks:
    if not body.startswith("$ lunarcal"):
        continue
    number += 1
    command, _, output = body.partition("\n")
    open("case-%d.command" % number, "w").write(command[2:] + "\n")
    open("case-%d.expected" % number, "w").write(output)
    calendar = given_file.replace("\\n", "\n") + "\n" if given_file else default_file
    open("case-%d.calendar" % number, "w").write(calendar)
EOF
cases=$(ls case-*.command | wc -l)
check "the README has examples to run" yes "$([ "$cases" -ge 3 ] && echo yes || echo no)"
for command_file in case-*.command; do
  case=${command_file%.command}
  mkdir -p "run-$case"
  cp "$case.calendar" "run-$case/calendar"
  command=$(cat "$command_file")
  (cd "run-$case" && PATH="$scratch_root/readme/bin:$PATH" \
    env LD_PRELOAD="$faketime_library" FAKETIME="2026-12-22 10:40:12" sh -c "$command" </dev/null >../"$case.actual" 2>&1)
  check "README: \$ $command" "$(cat "$case.expected")" "$(cat "$case.actual")"
done

finish
