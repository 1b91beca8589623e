#!/usr/bin/env bash
# check_c_library.sh --release DIR --c-library DIR --work DIR -- ARCH=MAP...
# The C library of the release (DIR) and of its static Linux programs, held
# to what the release did not write: the archive's signed indexes, as apt
# reads them from the state of the folder the library was fetched into
# (--c-library), and the linker's map of each program (MAP, for Debian's
# processor ARCH).
#   - The release has glibc's .dsc, and every file that the archive's Sources
#     index gives for its version, with the index's SHA-256, each listed so in
#     SHA256SUMS.
#   - Each program took every part of its C library (crt*.o, libc.a, libm)
#     from one folder, whose libc.a is the one inside the archive's libc6-dev
#     of that version for its processor, the package itself checked against
#     the Packages index's SHA-256.
set -euo pipefail
. "$(dirname "$0")/../harness/checks.sh"
options release c_library work -- "$@"
: "${release:?--release}" "${c_library:?--c-library}" "${work:?--work}"
export APT_CONFIG=$c_library/apt/apt.conf
rm -rf "$work"
mkdir -p "$work"

# The sums as SHA256SUMS and the archive's index give them.
sha256() { sha256sum <"$1" | cut -d' ' -f1; }
# apt's reading of an index: "<name> <SHA-256>" for each file of <what>.
index_sums() {
  apt-get "$@" --print-uris -q 2>/dev/null |
    awk "/^'/ { sub(/^SHA256:/, \"\", \$4); print \$2, \$4 }"
}

mapfile -t dscs < <(cd "$release" && ls glibc_*.dsc 2>/dev/null)
[ ${#dscs[@]} -eq 1 ] || fail "the release has ${#dscs[@]} .dsc of glibc, not one: ${dscs[*]}"
version=$(sed -n 's/^Version: //p' "$release/${dscs[0]}")
mapfile -t sources < <(index_sums source "glibc=$version")
[ ${#sources[@]} -ge 2 ] || fail "the archive's Sources index has no glibc $version"
for line in "${sources[@]}"; do
  read -r name sum <<<"$line"
  [ -f "$release/$name" ] || fail "the release lacks $name, of glibc $version's source"
  [ "$(sha256 "$release/$name")" = "$sum" ] ||
    fail "$name is not the file the archive's Sources index gives"
  grep -qx "$sum  $name" "$release/SHA256SUMS" ||
    fail "SHA256SUMS does not list $name with the index's SHA-256"
done
ok "the release has glibc $version's source as the Sources index gives it: ${#sources[@]} files, in SHA256SUMS"

[ ${#rest[@]} -gt 0 ] || fail "no link map given"
for pair in "${rest[@]}"; do
  arch=${pair%%=*} map=${pair#*=}
  [ -f "$map" ] || fail "$arch: no link map $map"
  mapfile -t folders < <(grep -oE '/[^ ()]*/(libc\.a|libm[-.0-9]*\.a|libmvec\.a|crt[1in]\.o)' "$map" |
    xargs -r -n1 dirname | sort -u)
  [ ${#folders[@]} -eq 1 ] ||
    fail "$arch: the program took its C library from ${#folders[@]} folders: ${folders[*]}"
  folder=${folders[0]}
  grep -q "^$folder/libc\.a(" "$map" || fail "$arch: the map names no member of $folder/libc.a"
  read -r deb sum < <(index_sums download "libc6-dev:$arch=$version")
  [ -n "$deb" ] || fail "the archive's $arch Packages index has no libc6-dev $version"
  fetched=$c_library/debs/$deb
  [ -f "$fetched" ] && [ "$(sha256 "$fetched")" = "$sum" ] ||
    fail "$arch: $deb is not the package the Packages index gives"
  multiarch=$(basename "$folder")
  dpkg-deb --fsys-tarfile "$fetched" | tar -xO "./usr/lib/$multiarch/libc.a" >"$work/libc-$arch.a"
  cmp -s "$work/libc-$arch.a" "$folder/libc.a" ||
    fail "$arch: the libc.a the program took ($folder) is not libc6-dev $version's"
  ok "$arch: the program took its C library from libc6-dev $version's libc.a, the package the index gives"
done
