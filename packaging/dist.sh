#!/usr/bin/env bash
# Makes every release file of this version into OUT, with SHA256SUMS beside
# them, from the commit checked out in SOURCE_DIR (its tree as git archive
# gives it, so that nothing but the commit goes in):
#   tarvello-V-linux-ARCH.tar.gz, for each architecture of
#   packaging/linux-architectures.txt
#       static programs, the man page, README.md and LICENSE;
#   tarvello_V_DEBIAN.deb, tarvello-V-1.RPM.rpm, for each of them
#       the packages;
#   tarvello-V-win64.zip, tarvello-V-dos.zip.
# Reproducible: every time in them is SOURCE_DATE_EPOCH (the commit's time
# unless it is set), and no build path goes into a program.
#   packaging/dist.sh SOURCE_DIR OUT
set -euo pipefail
source_dir=$(cd "$1" && pwd)
out=$2
version=$(sed -n 's/^project(tarvello VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
export TZ=UTC LC_ALL=C.UTF-8
umask 022
jobs=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tarvello-$version
mkdir "$tree"
git -C "$source_dir" archive HEAD | tar -x -C "$tree"
rm -rf "$out"
mkdir -p "$out"

# build NAME [CMAKE ARGUMENTS...]: a release build of the tree, no tests.
build() {
  local name=$1
  shift
  CXXFLAGS="-ffile-prefix-map=$work=/build" LDFLAGS="${extra_ldflags:-}" \
    cmake -S "$tree" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release -DTARVELLO_BUILD_TESTS=OFF "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || {
    cat "$work/$name.log" >&2
    exit 1
  }
}

# package NAME GENERATOR [CPACK ARGUMENTS...]: CPack's package of a build,
# into OUT.
package() {
  local name=$1 generator=$2
  shift 2
  (cd "$work/$name" && cpack -G "$generator" -B "$work/$name/packages" "$@" >"$work/$name-$generator.log" 2>&1) || {
    cat "$work/$name-$generator.log" >&2
    exit 1
  }
  find "$work/$name/packages" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \) \
    -exec cp {} "$out/" \;
}

# tarball NAME ARCH STRIP: the static copies of a build's programs, with the
# man page and the texts, in one folder named as the file.
tarball() {
  local name=$1 arch=$2 strip=$3
  local folder=tarvello-$version-linux-$arch
  local stage=$work/stage/$folder
  mkdir -p "$stage"
  for program in tarvello tarvello-verify; do
    "$strip" -o "$stage/$program" "$work/$name/$program-static"
  done
  cp "$tree/man/tarvello.1" "$tree/README.md" "$tree/LICENSE" "$stage/"
  tar -C "$work/stage" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=go-w --format=gnu -cf - "$folder" | gzip -9n >"$out/$folder.tar.gz"
}

# One build an architecture: the tarball takes its fully static copies,
# and the packages its programs, which link the C library as the
# distribution has it. dpkg-shlibdeps knows this machine's own libraries
# only, so a cross build's package depends on the C library from the newest
# version of it that its program needs.
while read -r _ triple arch _ _ _ <&3; do
  if [ "$triple" = - ]; then
    build linux-$arch -DTARVELLO_STATIC_COPIES=ON
    tarball linux-$arch "$arch" strip
    package linux-$arch DEB
    package linux-$arch RPM
    continue
  fi
  toolchain=$tree/cmake/$triple.cmake
  build linux-$arch -DTARVELLO_STATIC_COPIES=ON -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  tarball linux-$arch "$arch" "$triple-strip"
  glibc=$("$triple-readelf" -V "$work/linux-$arch/tarvello" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' |
    sort -V | tail -n 1)
  package linux-$arch DEB -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF -D "CPACK_DEBIAN_PACKAGE_DEPENDS=libc6 (>= $glibc)"
  package linux-$arch RPM
done 3< <(grep -v "^#" "$tree/packaging/linux-architectures.txt")

# A Windows program carries its link time unless told not to.
extra_ldflags=-Wl,--no-insert-timestamp build windows -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/x86_64-w64-mingw32.cmake"
package windows ZIP
build dos -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/i386-dos.cmake"
package dos ZIP

(cd "$out" && sha256sum -- *.tar.gz *.deb *.rpm *.zip >SHA256SUMS)
echo "release files of tarvello $version in $out:"
cat "$out/SHA256SUMS"
