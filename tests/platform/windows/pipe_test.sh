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
# Wine's own client may complain as the process ends under it ("wine client
# error:518: sendmsg: Socket operation on non-socket", about one run in 30):
# that is wine's line, not the program's, which must write nothing.
program_errors=$(grep -v '^wine client error:[0-9]*: ' "$errors" || true)
[ -z "$program_errors" ] || { echo "FAIL: standard error says: $program_errors"; exit 1; }
echo "the reader went away: status 1, nothing on standard error"
