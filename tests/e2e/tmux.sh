# Helpers of the end-to-end tests on a real terminal: a tmux pane per case,
# read back with capture-pane. Sourced after lib.sh.
panes=0
# The servers' sockets lie in the scratch directory, which goes at the end:
# tmux leaves a socket behind when its server is killed.
socket="$scratch_root/tmux-0"
tmux_() { tmux -S "$socket" "$@"; }
trap 'tmux_ kill-server 2>/dev/null; clean_up' EXIT

# start_pane COMMAND [COLUMNS ROWS]: runs COMMAND in a fresh pane (80x25 unless
# given) in the current directory, on a tmux server of its own.
start_pane() {
  tmux_ kill-server 2>/dev/null
  panes=$((panes + 1))
  socket="$scratch_root/tmux-$panes"
  tmux_ -f /dev/null new-session -d -x "${2:-80}" -y "${3:-25}" -c "$PWD" "TERM=xterm-256color TZ=UTC; export TERM TZ; $1; echo EXIT=\$?; sleep 60"
}
joined_text() { tmux_ capture-pane -p -J 2>/dev/null; }
screen_text() { tmux_ capture-pane -p 2>/dev/null; }
screen_row() { screen_text | sed -n "$1p"; }
screen_colours_row() { tmux_ capture-pane -p -e | sed -n "$1p"; }

# wait_for TEXT: until the pane shows TEXT (5 s at most).
wait_for() {
  for _ in $(seq 50); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "timeout waiting for: $1 (in ${PWD##*/})"
  screen_text | sed 's/^/  | /'
  return 1
}
key() { tmux_ send-keys "${1:-Enter}"; }
spaces() { printf '%*s' "$1" ''; }
