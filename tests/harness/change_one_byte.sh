# Sourced by the tests that make sure a tool refuses a changed file.
# change_one_byte FILE: the byte in the middle of FILE, in place, becomes
# the next value.
change_one_byte() {
  local at=$(($(stat -c %s "$1") / 2))
  local byte
  byte=$(od -An -tu1 -j "$at" -N1 "$1" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
    dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}
