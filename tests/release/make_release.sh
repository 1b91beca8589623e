#!/usr/bin/env bash
# make_release.sh --archive FILE --tree DIR --keep DIR --url URL
#   [--umask MASK] [--tz ZONE] [--locale LOCALE] [--from-source DIR]
#   [--c-library DIR]
# Makes the whole release as a maintainer makes it, from the source archive
# FILE unpacked into DIR (as anyone without git rebuilds the release), with
# the release command run there with that umask, time zone and locale, the
# release published at the address URL. With --from-source, the archive is
# made from that source first. What the release made is then kept in its
# own folder, never changed after: --keep DIR gets its files (dist/) and the
# repositories' indexes made without keys (indexes/). With --c-library, the
# release takes the C library it links and publishes from that folder, as
# fetched (cmake/c_library.cmake), rather than fetching it again. The release
# command's log is DIR.log.
set -euo pipefail
. "$(dirname "$0")/../harness/checks.sh"
umask=022 tz=UTC locale=C.UTF-8 from_source="" c_library=""
options archive tree keep url umask tz locale from_source c_library -- "$@"
: "${archive:?--archive}" "${tree:?--tree}" "${keep:?--keep}" "${url:?--url}"

if [ -n "$from_source" ]; then
  mkdir -p "$(dirname "$archive")"
  cmake -DOUT="$archive" -P "$from_source/packaging/release/source_archive.cmake" >/dev/null
fi
rm -rf "$tree" "$keep"
mkdir -p "$tree"
tar -C "$tree" --strip-components=1 -xzf "$archive"
(
  cd "$tree"
  umask "$umask"
  # (LANGUAGE, where set, would choose the messages' language over LC_ALL.)
  export TZ=$tz LC_ALL=$locale
  unset LANGUAGE
  # The release command, with the address given when it is configured.
  cmake --preset dist -DCHRISTMAS_DAY_DOWNLOAD_URL="$url" \
    ${c_library:+-DCHRISTMAS_DAY_C_LIBRARY_FOLDER="$c_library"} &&
    cmake --build --preset dist
) >"$tree.log" 2>&1 ||
  { echo "the release in $tree failed:"; tail -30 "$tree.log"; exit 1; }
mkdir -p "$keep"
cp -r "$tree/build/dist" "$keep/dist"
cp -r "$tree/build/dist-trees/unsigned" "$keep/indexes"
echo "$keep/dist:"
cat "$keep/dist/SHA256SUMS"
