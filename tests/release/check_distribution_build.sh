#!/usr/bin/env bash
# check_distribution_build.sh --source DIR --archive NAME --work DIR --
#   <check_install's -D...>
# The source archive built as a distribution builds it (Debian's debhelper,
# Fedora's %cmake do the same): the archive NAME made from DIR and unpacked,
# then
#   cmake -B build -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build; ctest; DESTDIR=... cmake --install build
# with the distribution's flags in the environment (dpkg-buildflags' with
# all of Debian's hardening), no network, and on the PATH only the programs
# of what a distribution's build root has: Debian's essential packages,
# build-essential's compiler and tools, CMake and dpkg-dev. The flags must be
# honoured, not overridden: each compile has them, and the program is
# linked as they ask (a position-independent executable, bound at start
# and with its relocations read-only) and dynamically, to the
# distribution's runtimes. What is installed is checked by
# tests/packages/check_install.cmake. What is built is the program and, of
# the test programs, the dialogue's, whose table is the test run: that shows
# the test step works there; every other compile is in the build's
# compile_commands.json with the same flags, and the native suites build
# and run in full in the default tree, on the same source.
set -euo pipefail
. "$(dirname "$0")/../harness/checks.sh"
options source archive work -- "$@"
: "${source:?--source}" "${archive:?--archive}" "${work:?--work}"

# No network: a namespace of its own, as root or as a user.
isolated=""
for how in "unshare --net" "unshare --net --map-root-user"; do
  if $how true 2>/dev/null; then
    isolated=$how
    break
  fi
done
[ -n "$isolated" ] || { echo "skipped: needs unshare with a network namespace of its own"; exit 0; }

rm -rf "$work"
mkdir -p "$work/bin"
cmake -DOUT="$work/$archive" -P "$source/packaging/release/source_archive.cmake" >/dev/null
tar -C "$work" -xzf "$work/$archive"
tree=$work/${archive%.tar.gz}
[ -d "$tree" ] || fail "$archive holds no folder ${archive%.tar.gz}"

# The build root's programs, and no others.
as=$(readlink -f "$(command -v as)")
packages="$(dpkg-query -W -f '${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }')
  gcc g++ gcc-12 g++-12 cpp cpp-12 $(dpkg -S "$as" | cut -d: -f1) binutils make
  dpkg-dev perl patch xz-utils bzip2 cmake"
for package in $packages; do
  dpkg -L "$package" 2>/dev/null | grep -E '^(/usr)?/s?bin/[^/]+$' || true
done | sort -u | xargs -r ln -sf -t "$work/bin"
[ -x "$work/bin/g++" ] && [ -x "$work/bin/cmake" ] && [ ! -e "$work/bin/rsvg-convert" ] ||
  fail "the build root's programs: $(ls "$work/bin" | tr '\n' ' ')"

# A maintainer whose umask lets their group write: what is installed has
# the usual modes all the same (check_install.cmake).
umask 002
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# As debhelper passes them to CMake, which reads no CPPFLAGS.
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
build() {
  (cd "$tree" && $isolated env PATH="$work/bin" "$@") >>"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log"; fail "'$*' failed"; }
}
# (CMake would look in the system's folders of programs too, past the PATH.)
build cmake -B build -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  "-DCMAKE_IGNORE_PATH=/usr/local/sbin;/usr/local/bin;/usr/sbin;/usr/bin;/sbin;/bin"
build cmake --build build --parallel 2 --target christmas_day dialogue_test
build ctest --test-dir build --output-on-failure -R '^native\.Table/'
grep -qE 'tests passed, 0 tests failed out of [1-9]' "$work/build.log" ||
  fail "ctest ran no tests: $(tail -5 "$work/build.log")"
DESTDIR=$work/root build cmake --install build
ok "configured, built, tested ($(grep -oE 'out of [0-9]+' "$work/build.log") passed) and installed with no network and only a build root's programs"

# The flags: in every compile, none of ours against them.
commands=$tree/build/compile_commands.json
grep -q '"command".*christmas_day\.cpp' "$commands" || fail "no compile of the program in $commands"
for flag in -O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Werror=format-security; do
  missing=$(grep '"command"' "$commands" | grep -v -- " $flag " || true)
  [ -z "$missing" ] || fail "compiles without $flag: $missing"
done
grep -q -- '-static' "$tree/build/CMakeFiles/christmas_day.dir/link.txt" &&
  fail "the program is linked statically: $(cat "$tree/build/CMakeFiles/christmas_day.dir/link.txt")"
program=$work/root/usr/bin/christmas_day
readelf --file-header "$program" | grep -q 'Type: *DYN' || fail "the program is no position-independent executable"
readelf --program-headers "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations (-z relro)"
readelf --dynamic "$program" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || fail "the program is not bound at start (-z now)"
ok "the distribution's flags are in all $(grep -c '"command"' "$commands") compiles, and the program is linked as they ask"

cmake -DROOT="$work/root" -DTREE="$tree/build" "${rest[@]}" \
  -P "$source/tests/packages/check_install.cmake"
