#!/bin/sh
# The build's check of includes against the layers' table, on trees of one
# file made here: each case is a file with one include, which the check must
# refuse with its message, or let through.
#   check_includes_test.sh SOURCE_DIR CMAKE
set -u
source_dir=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# file, the include it holds, and what the check must say ("passes": nothing).
check() {
  file=$1 include=$2 expected=$3
  rm -rf "$work/tree"
  mkdir -p "$work/tree/$(dirname "$file")"
  printf '#include "%s"\n' "$include" >"$work/tree/$file"
  "$cmake" -DROOT="$work/tree" -DTABLE="$source_dir/cmake/layers.txt" -P "$source_dir/cmake/check_includes.cmake" \
    >"$work/check.log" 2>&1
  status=$?
  if [ "$expected" = passes ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL: $file with #include \"$include\" should pass"; cat "$work/check.log"
      failures=$((failures + 1))
    else
      echo "ok: $file with #include \"$include\" passes"
    fi
  elif [ $status -eq 0 ] || ! grep -qF "$file:1: $expected" "$work/check.log"; then
    echo "FAIL: $file with #include \"$include\" should be refused with: $expected"; cat "$work/check.log"
    failures=$((failures + 1))
  else
    echo "ok: $file with #include \"$include\" is refused"
  fi
}

# Up, and across.
check src/wheel/gaps.hpp verdicts/threaded_verdicts.hpp \
  'verdicts/threaded_verdicts.hpp is of the verdicts layer, which the wheel layer does not use'
check src/platform/posix/output.cpp run/program.hpp 'run/program.hpp is of the run layer, which the platform layer does not use'
check src/run/program.hpp verdicts/threaded_verdicts.hpp \
  'verdicts/threaded_verdicts.hpp is of the verdicts layer, which the run layer does not use'
# Down, to a layer used.
check src/verdicts/threaded_verdicts.hpp wheel/wheel.hpp passes
check src/app/main.cpp platform/platform.hpp passes
# A layer's inside: its own sources and tests only.
check src/run/value.cpp wheel/internal/stretches.hpp 'wheel/internal/stretches.hpp is inside the wheel layer'
check tests/run/value_test.cpp wheel/internal/stretches.hpp 'wheel/internal/stretches.hpp is inside the wheel layer'
check tools/verify.cpp verdicts/internal/lookahead.hpp 'verdicts/internal/lookahead.hpp is inside the verdicts layer'
check src/app/main.cpp platform/posix/output.hpp 'platform/posix/output.hpp is inside the platform layer'
check src/wheel/wheel.hpp wheel/internal/stretches.hpp passes
check tests/wheel/internal/stretches_test.cpp wheel/internal/stretches.hpp passes
# One spelling, from src/; the tests' support is theirs alone.
check src/run/search.cpp request.hpp 'names no layer'
check src/run/search.cpp support/sieve.hpp 'names no layer'
check tests/run/search_test.cpp support/sieve.hpp passes
exit $((failures != 0))
