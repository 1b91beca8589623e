# Sourced by the tests written in shell: how they take their options, how
# they report, and how they make sure a tool refuses a changed file.
# options NAME... -- ARGUMENTS...: each "--<name> <value>" of ARGUMENTS
#   sets the variable <name> (its dashes as underscores); an option not
#   named stops the script, and what follows a lone "--" is left, in order,
#   in the array `rest`.
# fail MESSAGE: the check failed, and the test with it.
# ok MESSAGE: a check passed.
# change_one_byte FILE: the byte in the middle of FILE, in place, becomes
#   the next value.
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
options() {
  local names=" "
  while [ "$1" != "--" ]; do
    names+="$1 "
    shift
  done
  shift
  rest=()
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
      shift
      rest=("$@")
      return
    fi
    local name=${1#--}
    name=${name//-/_}
    [[ $names == *" $name "* ]] || fail "unknown option $1"
    [ $# -ge 2 ] || fail "$1 needs a value"
    printf -v "$name" '%s' "$2"
    shift 2
  done
}
change_one_byte() {
  local at=$(($(stat -c %s "$1") / 2))
  local byte
  byte=$(od -An -tu1 -j "$at" -N1 "$1" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
    dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}
