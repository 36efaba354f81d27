#!/usr/bin/env bash
# tarvello.exe into a pipe whose Unix reader takes 1,000 bytes and exits, as
# `wine tarvello.exe 4000000000 | head -c 1000` at a shell: the run ends at
# once and quietly, with status 1, however the reader's going away reaches
# it (wine names it "Pipe not connected").
#   pipe_test.sh EMULATOR... TARVELLO_EXE
set -euo pipefail
export WINEDEBUG=-all
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
set +e
"$@" 4000000000 2>"$errors" </dev/null | head -c 1000 >/dev/null
status=${PIPESTATUS[0]}
set -e
[ "$status" = 1 ] || { echo "FAIL: status $status, not 1"; exit 1; }
[ ! -s "$errors" ] || { echo "FAIL: standard error says: $(cat "$errors")"; exit 1; }
echo "the reader went away: status 1, nothing on standard error"
