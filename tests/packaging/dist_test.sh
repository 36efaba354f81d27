#!/usr/bin/env bash
# Checks the release files that packaging/dist.sh makes.
#   dist_test.sh sums OUT        SHA256SUMS checks, and lists every file
#   dist_test.sh tarballs OUT    static programs that run in an empty root
#   dist_test.sh debs OUT        architectures, contents, lintian
#   dist_test.sh rpms OUT        file lists, metadata, rpmlint, an install
#   dist_test.sh zips OUT        what the Windows and MS-DOS ZIPs hold
#   dist_test.sh again SOURCE_DIR OUT
#                                a fresh clone a minute later, elsewhere and
#                                under another host name, makes the same
set -euo pipefail
what=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The Linux architectures, one a line: processor, triple, tarball's name,
# Debian's and RPM's names, qemu-user's program (- for the machine's own).
architectures=$(grep -v '^#' "$(dirname "$0")/../../packaging/linux-architectures.txt")
# A checker that is not installed checks nothing: the test says so and is
# skipped (77), never passed.
needs() { command -v "$1" >/dev/null || { echo "$1 is not installed: skipping this check" >&2; exit 77; }; }
version=1.1.0

# The exact output of tarvello 100 c 5, but for the tick count.
expected=$(printf 'Tarvello ver 1.1\nOrmesk\nValdrane\n\n%16s%16s%16s%16s%16s\nElapsed clock ticks: N ' \
           101 103 107 109 113)
check_output() {
  local out
  out=$(sed 's/Elapsed clock ticks: [0-9]* $/Elapsed clock ticks: N /' <<<"$2")
  [ "$out" = "$expected" ] || fail "$1 printed: $out"
}

# A program that needs no library: no dynamic section, no interpreter.
check_static() {
  readelf -d "$1" | grep -q 'There is no dynamic section' || fail "$1 has a dynamic section: $(readelf -d "$1")"
  if readelf -l "$1" | grep -q 'INTERP'; then fail "$1 names an interpreter"; fi
}

# Runs program in a root that holds it alone.
run_in_empty_root() {
  local root=$scratch/empty-root
  rm -rf "$root"
  mkdir "$root"
  cp "$1" "$root/tarvello"
  if [ "$(id -u)" -eq 0 ]; then
    chroot "$root" /tarvello 100 c 5 </dev/null
  else
    unshare --map-root-user --root="$root" /tarvello 100 c 5 </dev/null
  fi
}

case $what in
  sums)
    out=$1
    (cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS"
    listed=$(awk '{print $2}' "$out/SHA256SUMS" | sort)
    present=$(cd "$out" && ls | grep -vx SHA256SUMS | sort)
    [ "$listed" = "$present" ] || fail "SHA256SUMS lists $listed, the folder holds $present"
    wanted="tarvello-$version-win64.zip tarvello-$version-dos.zip"
    while read -r _ _ arch debian rpm _ <&3; do
      wanted="$wanted tarvello-$version-linux-$arch.tar.gz tarvello_${version}_$debian.deb tarvello-$version-1.$rpm.rpm"
    done 3<<<"$architectures"
    for file in $wanted; do
      grep -qx "$file" <<<"$listed" || fail "no $file"
    done
    ;;
  tarballs)
    out=$1
    while read -r _ _ arch _ _ qemu <&3; do
      folder=tarvello-$version-linux-$arch
      tarball=$out/$folder.tar.gz
      members=$(tar -tzf "$tarball" | sort)
      wanted=$(printf '%s/\n' "$folder"; printf "$folder/%s\n" LICENSE README.md tarvello tarvello-verify tarvello.1)
      [ "$members" = "$(sort <<<"$wanted")" ] || fail "$tarball holds: $members"
      owners=$(tar -tvzf "$tarball" | awk '{print $2}' | sort -u)
      [ "$owners" = "0/0" ] || fail "$tarball's members belong to $owners"
      tar -xzf "$tarball" -C "$scratch"
      for program in tarvello tarvello-verify; do check_static "$scratch/$folder/$program"; done
      # Static: under qemu with no library path too.
      if [ "$qemu" = - ]; then
        check_output "the $arch tarball's tarvello in an empty root" "$(run_in_empty_root "$scratch/$folder/tarvello")"
      else
        check_output "the $arch tarball's tarvello under $qemu" "$("$qemu" "$scratch/$folder/tarvello" 100 c 5 </dev/null)"
      fi
    done 3<<<"$architectures"
    # The same bytes on every architecture as on x86-64: the conformance
    # cases, a ranged run near the top of the range, and counts across
    # blocks of 2,048 candidates, the tick count aside.
    native=$scratch/tarvello-$version-linux-x86_64/tarvello
    while read -r _ _ arch _ _ qemu <&3; do
      [ "$qemu" = - ] && continue
      for run in "100 c 5" "0 e 30" "1 c 3" "120121 c 2" "30031 c 2" "97 e 97" "4294967290 c 5" "4294967295" \
                 "4294900000 e 4294967295" "1000000000 c 5000" "2000000000 c 20000"; do
        # shellcheck disable=SC2086 # the run's words
        want=$("$native" $run </dev/null | sed 's/Elapsed clock ticks: [0-9]* $/Elapsed clock ticks: N /')
        # shellcheck disable=SC2086
        got=$("$qemu" "$scratch/tarvello-$version-linux-$arch/tarvello" $run </dev/null |
          sed 's/Elapsed clock ticks: [0-9]* $/Elapsed clock ticks: N /')
        [ "$got" = "$want" ] || fail "tarvello $run on $arch lists other bytes than on x86-64"
      done
    done 3<<<"$architectures"
    ;;
  debs)
    out=$1
    needs lintian
    while read -r _ triple _ arch _ qemu <&3; do
      deb=$out/tarvello_${version}_$arch.deb
      info=$(dpkg-deb -I "$deb")
      grep -q "^ Architecture: $arch$" <<<"$info" || fail "$deb names no architecture $arch: $info"
      grep -q '^ Depends: .*libc6' <<<"$info" || fail "$deb depends on no C library: $info"
      errors=$(lintian "$deb" 2>&1 | grep '^E:' || true)
      [ -z "$errors" ] || fail "lintian on $deb: $errors"
      dpkg-deb -x "$deb" "$scratch/$arch"
      if [ "$qemu" = - ]; then
        check_output "the $arch package's tarvello" "$("$scratch/$arch/usr/bin/tarvello" 100 c 5 </dev/null)"
      else
        check_output "the $arch package's tarvello" \
          "$("$qemu" -L "/usr/$triple" "$scratch/$arch/usr/bin/tarvello" 100 c 5 </dev/null)"
      fi
    done 3<<<"$architectures"
    ;;
  rpms)
    out=$1
    rpmlintrc=$2
    needs rpmlint
    while read -r _ _ _ _ arch _ <&3; do
      rpm=$out/tarvello-$version-1.$arch.rpm
      files=$(rpm -qpl "$rpm")
      for file in /usr/bin/tarvello /usr/share/man/man1/tarvello.1.gz /usr/share/doc/tarvello/copyright \
                  /usr/share/doc/tarvello/changelog.gz; do
        grep -qx "$file" <<<"$files" || fail "$rpm holds no $file: $files"
      done
      info=$(rpm -qpi "$rpm")
      for field in "Architecture: $arch" "Summary     : list prime numbers by trial division" "License     : MIT" \
                   "tarvello lists the prime numbers from a start value"; do
        grep -qF "$field" <<<"$info" || fail "rpm -qpi $rpm shows no $field: $info"
      done
      rpm -qp --changelog "$rpm" | grep -q "^\* .* - $version-1$" || fail "$rpm has no changelog entry for $version-1"
      lint=$(rpmlint -r "$rpmlintrc" "$rpm" 2>&1 || true)
      if grep -q ': E: ' <<<"$lint"; then fail "rpmlint on $rpm: $lint"; fi
    done 3<<<"$architectures"
    rpm --root "$scratch/root" --dbpath /var/lib/rpm --nodeps -i "$out/tarvello-$version-1.x86_64.rpm"
    check_output "the x86_64 RPM's tarvello, installed" "$("$scratch/root/usr/bin/tarvello" 100 c 5 </dev/null)"
    ;;
  zips)
    out=$1
    listing=$(python3 -m zipfile -l "$out/tarvello-$version-win64.zip")
    for file in tarvello.exe tarvello-verify.exe README.md LICENSE; do
      grep -q "/$file " <<<"$listing" || fail "no $file in the Windows zip: $listing"
    done
    listing=$(python3 -m zipfile -l "$out/tarvello-$version-dos.zip")
    for file in TARVELLO.COM TARVELLO.TXT; do
      grep -q "^$file " <<<"$listing" || fail "no $file in the MS-DOS zip: $listing"
    done
    ;;
  again)
    source_dir=$1
    out=$2
    # A minute after the first, so that any time of day that slipped in
    # shows: the second run starts no sooner than a minute after the first
    # run's first file was made, so each of its builds, made in the same
    # order, comes a minute or more after the same build of the first (on
    # two processors the first run takes longer than that, and nothing
    # waits).
    first=$(stat -c %Y "$out"/* | sort -n | head -n 1)
    while [ $(($(date +%s) - first)) -lt 60 ]; do sleep 1; done
    git clone --quiet "$source_dir" "$scratch/clone"
    git -C "$scratch/clone" checkout --quiet "$(git -C "$source_dir" rev-parse HEAD)"
    # Under another host name, where one may be set, as a build on another
    # machine would be.
    if unshare --uts true 2>/dev/null; then
      unshare --uts sh -c 'hostname another-machine && "$0" "$1" "$2"' "$scratch/clone/packaging/dist.sh" \
        "$scratch/clone" "$scratch/again" >/dev/null
    else
      "$scratch/clone/packaging/dist.sh" "$scratch/clone" "$scratch/again" >/dev/null
    fi
    diff "$out/SHA256SUMS" "$scratch/again/SHA256SUMS" || fail "a second build of the same commit made other files"
    ;;
  *) fail "unknown check $what" ;;
esac
echo "ok: $what"
