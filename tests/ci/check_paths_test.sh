#!/usr/bin/env bash
# CI's check of the file paths that docs and comments name, run on a small
# repository of its own: each stale path is named with its file and line
# and fails the check; paths that stand, and patterns, pass it.
# Usage: check_paths_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/.ci" "$tree/src/run/internal" "$tree/doc"
cp "$source_dir/.ci/check-paths" "$tree/.ci/"
touch "$tree/src/run/internal/search.hpp"
cat > "$tree/doc/design.md" <<'TEXT'
The search is in src/run/internal/search.hpp, built into build/release/tarvello,
with one test a tests/<layer>/<name>_test.cpp.
TEXT
printf '%s\n' '#pragma once' '// As internal/search.hpp says.' > "$tree/src/run/internal/report.hpp"
git -C "$tree" init -q
git -C "$tree" add -A

failures=0
expect() {  # expect WHAT STATUS STDERR
  local status=0 err
  err=$("$tree/.ci/check-paths" 2>&1) || status=$?
  if [[ $status != "$2" || $err != "$3" ]]; then
    echo "FAIL: $1: status $status, said: $err" >&2
    failures=$((failures + 1))
  fi
}

expect "a tree whose paths all stand" 0 ""

printf '%s\n' 'See doc/gone.md and run/internal/search.hpp.' >> "$tree/doc/design.md"
printf '%s\n' '// What run/settings.hpp reads.' >> "$tree/src/run/internal/report.hpp"
git -C "$tree" add -A
expect "a doc and a comment that each name a stale path" 1 \
  "names no file of the repository: doc/design.md:3: doc/gone.md
names no file of the repository: src/run/internal/report.hpp:3: run/settings.hpp"

exit $((failures > 0))
