#!/usr/bin/env bash
# make_release.sh WORK ARCHIVE URL FOLDER UMASK TZ LOCALE [SOURCE]: makes the
# whole release as a maintainer makes it, from the source archive
# WORK/ARCHIVE unpacked into WORK/FOLDER (as anyone without git rebuilds the
# release), with the release command run there with that umask, time zone
# and locale, the release published at the address URL. With SOURCE, the
# archive is made from it first. What the release made without keys is kept
# in WORK/FOLDER.unsigned: its files (dist/) and the repositories' unsigned
# indexes (indexes/), for the tests that compare with it while another signs
# the release in WORK/FOLDER. The log is WORK/FOLDER.log.
set -euo pipefail
work=$1
archive=$work/$2
url=$3
folder=$4
source=${8:-}
if [ -n "$source" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  cmake -DSOURCE="$source" -DOUT="$archive" \
    -P "$source/packaging/release/source_archive.cmake" >/dev/null
fi
dir=$work/$folder
rm -rf "$dir" "$dir.unsigned"
mkdir -p "$dir"
tar -C "$dir" --strip-components=1 -xzf "$archive"
(
  cd "$dir"
  umask "$5"
  export TZ=$6 LC_ALL=$7
  # The release command, with the address given when it is configured.
  cmake --preset dist -DCHRISTMAS_DAY_DOWNLOAD_URL="$url" &&
    cmake --build --preset dist
) >"$work/$folder.log" 2>&1 ||
  { echo "the release in $dir failed:"; tail -30 "$work/$folder.log"; exit 1; }
mkdir -p "$dir.unsigned"
cp -r "$dir/build/dist" "$dir.unsigned/dist"
cp -r "$dir/build/dist-trees/unsigned" "$dir.unsigned/indexes"
echo "$dir/build/dist:"
cat "$dir/build/dist/SHA256SUMS"
