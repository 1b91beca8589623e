#!/usr/bin/env bash
# check_reproducible.sh WORK ARCHIVE URL: makes the release a second time,
# from the source archive in WORK that release.made made its release from,
# in a folder of another name and length, with another umask, time zone and
# locale (make_release.sh), and fails unless the two give the same files,
# byte for byte: the release's, and the repositories' indexes as made
# without keys. What differs is shown with diffoscope where it is
# installed, else by name and with cmp. The source archive the second
# release makes of its copy must be the archive it was made from.
set -euo pipefail
work=$1
archive_name=$2
url=$3
here=$(dirname "$0")
"$here/make_release.sh" "$work" "$archive_name" "$url" \
  a-second-copy-in-a-folder-with-a-longer-name 077 Pacific/Kiritimati POSIX

first=$work/a.unsigned
second=$work/a-second-copy-in-a-folder-with-a-longer-name.unsigned
if diff -r "$first" "$second" >/dev/null; then
  echo "the two releases are identical: $(($(wc -l <"$first/dist/SHA256SUMS"))) packages and SHA256SUMS, and the repositories' unsigned indexes ($(ls "$first/indexes" | tr '\n' ' '))"
  cmp "$work/$archive_name" "$second/dist/$archive_name" ||
    { echo "$archive_name rebuilt from itself differs"; exit 1; }
  echo "$archive_name rebuilt from itself is the same bytes"
  exit 0
fi
echo "the two releases differ:"
diff -rq "$first" "$second" || true
(cd "$first" && find . -type f) | while read -r file; do
  cmp -s "$first/$file" "$second/$file" && continue
  echo "== $file"
  if command -v diffoscope >/dev/null; then
    diffoscope --no-progress "$first/$file" "$second/$file" | head -100 || true
  else
    cmp -l "$first/$file" "$second/$file" | head -20 || true
  fi
done
exit 1
