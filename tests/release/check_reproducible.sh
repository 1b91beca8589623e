#!/usr/bin/env bash
# check_reproducible.sh --archive FILE --first DIR --work DIR --url URL
#   --locale LOCALE [--c-library DIR]
# Makes the release a second time, from the source archive FILE that the
# first release (kept in --first by make_release.sh) was made from, in a
# folder of another name and length below WORK, with another umask, time
# zone and locale (LOCALE: one the tools translate their messages into, so
# that one of them in the release shows), and fails unless the two give the
# same files, byte for byte: the release's, and the repositories' indexes as
# made without keys.
# What differs is shown with diffoscope where it is installed, else by name
# and with cmp. The source archive the second release makes of its copy
# must be the archive it was made from.
set -euo pipefail
. "$(dirname "$0")/../harness/checks.sh"
c_library=""
options archive first work url locale c_library -- "$@"
: "${archive:?--archive}" "${first:?--first}" "${work:?--work}" "${url:?--url}" "${locale:?--locale}"
second=$work/second
"$(dirname "$0")/make_release.sh" --archive "$archive" \
  --tree "$work/a-second-copy-in-a-folder-with-a-longer-name" --keep "$second" \
  --url "$url" --umask 077 --tz Pacific/Kiritimati --locale "$locale" \
  ${c_library:+--c-library "$c_library"}

if diff -r "$first" "$second" >/dev/null; then
  echo "the two releases are identical: $(($(wc -l <"$first/dist/SHA256SUMS"))) packages and SHA256SUMS, and the repositories' unsigned indexes ($(ls "$first/indexes" | tr '\n' ' '))"
  name=$(basename "$archive")
  cmp "$archive" "$second/dist/$name" ||
    { echo "$name rebuilt from itself differs"; exit 1; }
  echo "$name rebuilt from itself is the same bytes"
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
