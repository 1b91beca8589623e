#!/bin/sh
# pe_timestamp.sh FILE EPOCH: sets the time stamp in the PE header of FILE (a
# Windows executable) to EPOCH, in seconds since 1970, in place.
set -eu
file=$1
epoch=$2
# Little-endian 32-bit number at an offset of the file.
le32() {
  od -An -tu1 -j "$1" -N4 "$file" |
    awk '{ print $1 + 256 * ($2 + 256 * ($3 + 256 * $4)) }'
}
header=$(le32 60)  # e_lfanew: where the PE header starts
if [ "$(od -An -c -j "$header" -N4 "$file" | tr -d ' ')" != 'PE\0\0' ]; then
  echo "$file: no PE header at $header" >&2
  exit 1
fi
bytes=$(awk -v n="$epoch" 'BEGIN {
  for (i = 0; i < 4; i++) { printf "\\%03o", n % 256; n = int(n / 256) } }')
# shellcheck disable=SC2059  # the octal escapes are the point
printf "$bytes" |
  dd of="$file" bs=1 seek=$((header + 8)) conv=notrunc status=none
