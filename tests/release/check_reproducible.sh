#!/usr/bin/env bash
# check_reproducible.sh SOURCE WORK ARCHIVE: makes the whole release twice, from two
# copies of SOURCE in folders of different names and lengths under WORK, with
# different umask, time zone and locale, and fails unless the two give the
# same files, byte for byte. What differs is shown with diffoscope where it is
# installed, else by name and with cmp. The copies are SOURCE's source
# archive (the release's file ARCHIVE) unpacked, as anyone without git
# rebuilds the release; the archive each release makes of its copy must be
# that same archive.
set -euo pipefail
source=$1
work=$2
archive_name=$3
rm -rf "$work"
mkdir -p "$work"
archive=$work/$archive_name
cmake -DSOURCE="$source" -DOUT="$archive" \
  -P "$source/packaging/release/source_archive.cmake" >/dev/null

release() {  # release FOLDER UMASK TZ LOCALE
  local dir=$work/$1
  mkdir -p "$dir"
  tar -C "$dir" --strip-components=1 -xzf "$archive"
  (
    cd "$dir"
    umask "$2"
    export TZ=$3 LC_ALL=$4
    cmake --workflow --preset dist >"$work/$1.log" 2>&1
  ) || { echo "the release in $dir failed:"; tail -30 "$work/$1.log"; exit 1; }
  echo "$dir/build/dist:"
  cat "$dir/build/dist/SHA256SUMS"
}
release a 022 UTC C.UTF-8
release a-second-copy-in-a-folder-with-a-longer-name 077 Pacific/Kiritimati POSIX

first=$work/a/build/dist
second=$work/a-second-copy-in-a-folder-with-a-longer-name/build/dist
if diff -r "$first" "$second" >/dev/null; then
  echo "the two releases are identical: $(($(wc -l <"$first/SHA256SUMS"))) packages and SHA256SUMS"
  # The source archive made from the unpacked archive is the one made from
  # SOURCE itself.
  cmp "$archive" "$first/$archive_name" ||
    { echo "$archive_name rebuilt from itself differs"; exit 1; }
  echo "$archive_name rebuilt from itself is the same bytes"
  exit 0
fi
echo "the two releases differ:"
for file in "$first"/*; do
  name=$(basename "$file")
  cmp -s "$file" "$second/$name" && continue
  echo "== $name"
  if command -v diffoscope >/dev/null; then
    diffoscope --no-progress "$file" "$second/$name" | head -100 || true
  else
    cmp -l "$file" "$second/$name" | head -20 || true
  fi
done
exit 1
