#!/usr/bin/env bash
# Checks what a user installs: the man page renders cleanly, cmake --install
# puts the program and its man page under the prefix, and the Debian package
# holds a working program, names its fields and passes lintian. A package is
# made from a build of the test's own, as CPack builds the tree it packs:
# the tree under test stays as it was.
#   packaging_test.sh man SOURCE_DIR
#   packaging_test.sh install BUILD_DIR
#   packaging_test.sh package SOURCE_DIR
#   packaging_test.sh zip SOURCE_DIR TOOLCHAIN_FILE   (Windows: its ZIP, under wine)
set -euo pipefail
what=$1
dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The exact output of tarvello 100 c 5, but for the tick count.
check_run() {
  local out
  # Unquoted: the emulator of a cross build is a command with its arguments.
  out=$(${TARVELLO_EMULATOR:-} "$1" 100 c 5 </dev/null | sed 's/Elapsed clock ticks: [0-9]* $/Elapsed clock ticks: N /')
  local expected
  expected=$(printf 'Tarvello ver 1.1\nOrmesk\nValdrane\n\n%16s%16s%16s%16s%16s\nElapsed clock ticks: N ' \
             101 103 107 109 113)
  [ "$out" = "$expected" ] || fail "$1 100 c 5 printed: $out"
}

# packed GENERATOR SOURCE_DIR [CMAKE ARGUMENTS...]: a package of a build of
# the program's own, in $scratch/out.
packed() {
  local generator=$1 source=$2
  shift 2
  cmake -S "$source" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DTARVELLO_BUILD_TESTS=OFF "$@" >"$scratch/log" 2>&1 &&
    cmake --build "$scratch/build" -j 4 >>"$scratch/log" 2>&1 &&
    (cd "$scratch/build" && cpack -G "$generator" -B "$scratch/out" >>"$scratch/log" 2>&1) ||
    fail "no $generator package: $(tail -n 20 "$scratch/log")"
}

case $what in
  man)
    warnings=$(groff -ww -z -man "$dir/man/tarvello.1" 2>&1)
    [ -z "$warnings" ] || fail "groff warns: $warnings"
    warnings=$(MANWIDTH=80 man --warnings -l "$dir/man/tarvello.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns: $warnings"
    ;;
  install)
    cmake --install "$dir" --prefix "$scratch/prefix" >/dev/null
    check_run "$scratch/prefix/bin/tarvello"
    [ -s "$scratch/prefix/share/man/man1/tarvello.1.gz" ] || fail "no man page installed"
    ;;
  zip)
    packed ZIP "$dir" -DCMAKE_TOOLCHAIN_FILE="$3"
    zip="$scratch/out/tarvello-1.1.0-win64.zip"
    [ -f "$zip" ] || fail "no tarvello-1.1.0-win64.zip: $(ls "$scratch/out")"
    listing=$(python3 -m zipfile -l "$zip")
    for file in tarvello.exe tarvello-verify.exe README.md LICENSE; do
      grep -q "/$file " <<<"$listing" || fail "no $file in the zip: $listing"
    done
    python3 -m zipfile -e "$zip" "$scratch/unzipped"
    exe=$(ls "$scratch"/unzipped/*/tarvello.exe)
    # Each .exe runs alone: it names no DLL but those of Windows itself.
    for program in "$exe" "$(dirname "$exe")/tarvello-verify.exe"; do
      dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
      for dll in $dlls; do
        case $dll in kernel32.dll|msvcrt.dll|api-ms-win-*|user32.dll|advapi32.dll|ws2_32.dll) ;;
          *) fail "$(basename "$program") needs $dll" ;;
        esac
      done
    done
    out=$(wine "$exe" 100 c 5 </dev/null | sed 's/Elapsed clock ticks: [0-9]* $/Elapsed clock ticks: N /')
    expected=$(printf 'Tarvello ver 1.1\r\nOrmesk\r\nValdrane\r\n\r\n%16s%16s%16s%16s%16s\r\nElapsed clock ticks: N ' \
               101 103 107 109 113)
    [ "$out" = "$expected" ] || fail "the zip's tarvello.exe 100 c 5 printed: $out"
    ;;
  package)
    if [ -n "${TARVELLO_CROSS_BUILD:-}" ]; then
      echo "SKIP: a cross build's Debian package is not built here (dpkg-shlibdeps knows this machine's libraries only)"
      exit 77
    fi
    packed DEB "$dir"
    deb=$(ls "$scratch"/out/tarvello_*.deb)
    dpkg-deb -x "$deb" "$scratch/root"
    check_run "$scratch/root/usr/bin/tarvello"
    info=$(dpkg-deb -I "$deb")
    for field in Package Version Architecture Maintainer Section Depends Description; do
      grep -q "^ $field: ." <<<"$info" || fail "dpkg-deb -I shows no $field"
    done
    grep -q '^ Depends: .*libc6' <<<"$info" || fail "Depends is not computed from the binary"
    if ! command -v lintian >/dev/null; then
      echo "lintian is not installed: skipping its check"
      exit 77
    fi
    errors=$(lintian "$deb" 2>/dev/null | grep '^E:' || true)
    [ -z "$errors" ] || fail "lintian: $errors"
    ;;
  *) fail "unknown check $what" ;;
esac
echo "ok: $what"
