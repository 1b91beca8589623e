#!/usr/bin/env bash
# check_source_archive.sh ARCHIVE SOURCE WORK: the release's source archive,
# unpacked into an empty folder under WORK, holds one folder with exactly the
# files that `git ls-files` lists in SOURCE, none of them one that
# .gitignore says a build leaves; and there the README's quick
# run (its command as the README gives it) builds the program, which answers
# a year.
set -euo pipefail
. "$(dirname "$0")/../harness/checks.sh"
archive=$1
source=$2
work=$3

rm -rf "$work"
mkdir -p "$work/unpacked"
tar -C "$work/unpacked" -xzf "$archive"
[ "$(ls -A "$work/unpacked" | wc -l)" -eq 1 ] || fail "more than one folder at the top: $(ls -A "$work/unpacked")"
tree=$work/unpacked/$(ls -A "$work/unpacked")
git -C "$source" ls-files | sort >"$work/expected"
(cd "$tree" && find . ! -type d | sed 's,^\./,,' | sort) >"$work/found"
diff "$work/expected" "$work/found" >"$work/difference" ||
  fail "the archive's files are not what git tracks (< only git, > only the archive):
$(cat "$work/difference")"
echo "ok: $(wc -l <"$work/found") files, the ones git tracks, in $(basename "$tree")/"
# What git tracks is source: nothing that .gitignore says a build or a test
# run leaves (CTest's Testing/, a build/ folder) was committed by mistake.
stray=$(git -C "$source" ls-files --cached --ignored --exclude-standard)
[ -z "$stray" ] || fail "tracked, yet ignored as what a build leaves: $stray"
echo "ok: nothing tracked is what a build or a test run leaves"

quick_run=$(grep -m1 '^cmake --preset release ' "$tree/README.md") ||
  fail "no quick run (cmake --preset release ...) in the README"
echo "the README's quick run: $quick_run"
(cd "$tree" && printf '20\n5\n' | sh -c "$quick_run" >"$work/run.log" 2>&1) ||
  { tail -20 "$work/run.log"; fail "the quick run failed"; }
grep -q "Il giorno di Natale dell'anno 2005 e' stato domenica\." "$work/run.log" ||
  { tail -20 "$work/run.log"; fail "the program did not answer the year"; }
echo "ok: from the unpacked archive, the quick run built the program, which answered 2005"
