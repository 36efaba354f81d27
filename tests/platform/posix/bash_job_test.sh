#!/usr/bin/env bash
# tarvello as a job of a real bash, at a real terminal (a tmux pane): started
# with &, brought back with fg (which sends a running job no signal), and
# ended by a key that bash then reads as the start of its next line. The
# terminal's modes before and after must be the same.
#   bash_job_test.sh TARVELLO
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
tarvello=$1
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }

scratch=$(mktemp -d)
socket=tarvello-bash-test-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; echo "--- the pane:"; screen; exit 1; }
send() { tmux -L "$socket" send-keys "$@"; }
screen() { tmux -L "$socket" capture-pane -p -J; }
# Waits until the pane's last non-empty line matches the pattern.
await_last_line() {
  for _ in $(seq 400); do
    screen | grep -v '^$' | tail -n 1 | grep -Eq -- "$1" && return 0
    sleep 0.05
  done
  fail "the pane's last line never matched: $1"
}

# Waits until the pane's terminal has the run's modes: out of canonical mode
# and echo, as bash's own line editor also puts it, but with the shell's
# input flags, which the editor changes (-icrnl) and the run leaves alone.
await_run_modes() {
  local modes
  for _ in $(seq 400); do
    modes=" $(stty -F "$tty" -a | tr '\n;' '  ') "
    if [[ $modes == *" -icanon "* && $modes == *" -echo "* && $modes == *" icrnl "* ]]; then return 0; fi
    sleep 0.05
  done
  fail "the run never took the terminal's modes: $modes"
}

tmux -L "$socket" new-session -d -x 160 -y 40 "env -i TERM=screen PATH=$PATH bash --norc --noprofile -i"
tty=$(tmux -L "$socket" display-message -p '#{pane_tty}')
send "PS1='ready> '" Enter
await_last_line '^ready> $'
send "stty -g > $scratch/before" Enter
await_last_line '^ready> $'

# Unquoted: the emulator of a cross build is a command with its arguments.
send "${TARVELLO_EMULATOR:-} $tarvello 100 > $scratch/out &" Enter
await_last_line '^ready> $'
send "fg" Enter
await_last_line "100 > $scratch/out\$"
# The run takes the terminal (single keys, no echo) within a fraction of a
# second; the key goes in once it has, as seen from outside the pane: a key
# typed before would wait in the line of a terminal still in canonical mode.
await_run_modes
send e
# The run ends at the key: bash shows its prompt again, and the key that it
# finds waiting, which the run left unread.
await_last_line '^ready> e$'
send 'cho seen-$((6 * 7))' Enter
await_last_line '^ready> $'
screen | grep -qx 'seen-42' || fail "bash did not read the key that ended the run"
send "stty -g > $scratch/after" Enter
await_last_line '^ready> $'

cmp -s "$scratch/before" "$scratch/after" ||
  fail "the terminal's modes changed: $(cat "$scratch/before") then $(cat "$scratch/after")"
tail -c 40 "$scratch/out" | grep -Eq '^Elapsed clock ticks: [0-9]+ $' ||
  fail "the run did not end with its report: $(tail -c 60 "$scratch/out")"
echo "bash's fg of a running tarvello: the key ended it, bash read the key, the modes are as they were"
