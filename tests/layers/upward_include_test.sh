#!/bin/sh
# Builds a copy of the tree with one include added to one header at a time,
# and checks that the build stops (or, for an include within the header's
# layers, goes on) as the layers say.
#   upward_include_test.sh SOURCE_DIR CMAKE CXX_COMPILER
set -u
source_dir=$1
cmake=$2
compiler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
cp -R "$source_dir/CMakeLists.txt" "$source_dir/cmake" "$source_dir/src" "$source_dir/tools" "$source_dir/packaging" \
  "$work/tree/"
"$cmake" -S "$work/tree" -B "$work/build" -DCMAKE_CXX_COMPILER="$compiler" -DTARVELLO_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=None >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }

failures=0
# header, the include added to it, the library whose build must stop (or
# build), and what the build must say.
check() {
  header=$1 include=$2 target=$3 expected=$4
  original=$work/original
  cp "$work/tree/src/$header" "$original"
  printf '#include "%s"\n' "$include" >>"$work/tree/src/$header"
  "$cmake" --build "$work/build" --target "$target" --parallel 4 >"$work/build.log" 2>&1
  status=$?
  cp "$original" "$work/tree/src/$header"
  if [ "$expected" = builds ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL: $header with #include \"$include\" should build $target"; sed -n 1,20p "$work/build.log"
      failures=$((failures + 1))
    else
      echo "ok: $header with #include \"$include\" builds $target"
    fi
  elif [ $status -eq 0 ] || ! grep -q "$expected" "$work/build.log"; then
    echo "FAIL: $header with #include \"$include\" should stop $target with: $expected"; sed -n 1,20p "$work/build.log"
    failures=$((failures + 1))
  else
    echo "ok: $header with #include \"$include\" stops $target"
  fi
}

# The services' header that the run includes, reaching up to the run.
check services/exit_status.hpp run/request.hpp tarvello_run \
  'run/request.hpp is of the run layer, which the services layer does not use'
# The same, spelled as a sibling of the run's sources would spell it.
check services/exit_status.hpp request.hpp tarvello_run 'request.hpp: No such file or directory'
check wheel/gaps.hpp verdicts/doorbell.hpp tarvello_verdicts \
  'verdicts/doorbell.hpp is of the verdicts layer, which the wheel layer does not use'
check verdicts/doorbell.hpp run/request.hpp tarvello_run \
  'run/request.hpp is of the run layer, which the verdicts layer does not use'
check platform/shared/gathering.hpp run/field.hpp tarvello_platform \
  'run/field.hpp is of the run layer, which the platform layer does not use'
# Within the layers: the services may include their own headers.
check services/exit_status.hpp services/problem.hpp tarvello_run builds
exit $((failures != 0))
