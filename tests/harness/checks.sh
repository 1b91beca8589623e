# Sourced by the tests written in shell: how they report, and how they make
# sure a tool refuses a changed file.
# fail MESSAGE: the check failed, and the test with it.
# ok MESSAGE: a check passed.
# change_one_byte FILE: the byte in the middle of FILE, in place, becomes
# the next value.
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
change_one_byte() {
  local at=$(($(stat -c %s "$1") / 2))
  local byte
  byte=$(od -An -tu1 -j "$at" -N1 "$1" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
    dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}
