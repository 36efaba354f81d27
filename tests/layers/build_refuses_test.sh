#!/bin/sh
# The build itself holds the layers, not only its check run by hand: a copy
# of the sources with one include that breaks them, configured as the
# program alone, stops at `cmake --build --target tarvello` with the
# check's message, before anything compiles. A test helper breaking them
# counts as a source does.
#   build_refuses_test.sh SOURCE_DIR CMAKE
set -u
source_dir=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# file to add the include to, the include, and what the build must say.
refused() {
  file=$1 include=$2 expected=$3
  rm -rf "$work/tree" "$work/build"
  mkdir "$work/tree"
  for part in CMakeLists.txt CMakePresets.json cmake src tests tools bench fuzz man packaging README.md LICENSE; do
    cp -R "$source_dir/$part" "$work/tree/"
  done
  printf '#include "%s"\n' "$include" >>"$work/tree/$file"
  if ! "$cmake" -S "$work/tree" -B "$work/build" -DTARVELLO_BUILD_TESTS=OFF >"$work/build.log" 2>&1; then
    echo "FAIL: the copy with $file including $include did not configure"; cat "$work/build.log"
    failures=$((failures + 1))
    return
  fi
  if "$cmake" --build "$work/build" --target tarvello >>"$work/build.log" 2>&1; then
    echo "FAIL: tarvello built with $file including $include"
    failures=$((failures + 1))
  elif ! grep -qF "$file:" "$work/build.log" || ! grep -qF "$expected" "$work/build.log"; then
    echo "FAIL: the build with $file including $include stopped, but not with: $expected"; tail -20 "$work/build.log"
    failures=$((failures + 1))
  elif grep -q 'Building CXX' "$work/build.log"; then
    echo "FAIL: the build with $file including $include compiled before its check"; tail -20 "$work/build.log"
    failures=$((failures + 1))
  else
    echo "ok: the build refuses $file including $include"
  fi
}

refused tests/support/fields.hpp wheel/internal/stretches.hpp 'wheel/internal/stretches.hpp is inside the wheel layer'
refused src/run/value.cpp wheel/internal/stretches.hpp 'wheel/internal/stretches.hpp is inside the wheel layer'
refused src/wheel/gaps.hpp run/program.hpp 'run/program.hpp is of the run layer, which the wheel layer does not use'

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
