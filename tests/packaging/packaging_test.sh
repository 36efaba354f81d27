#!/usr/bin/env bash
# Checks what a user installs: the man page renders cleanly, cmake --install
# puts the program and its man page under the prefix, and the Debian package
# holds a working program, names its fields and passes lintian.
#   packaging_test.sh man SOURCE_DIR
#   packaging_test.sh install BUILD_DIR
#   packaging_test.sh package BUILD_DIR
#   packaging_test.sh zip BUILD_DIR       (the Windows build: its ZIP, under wine)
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
    (cd "$scratch" && cpack -G ZIP --config "$dir/CPackConfig.cmake" -B "$scratch/out" >/dev/null)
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
    (cd "$scratch" && cpack -G DEB --config "$dir/CPackConfig.cmake" -B "$scratch/out" >/dev/null)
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
