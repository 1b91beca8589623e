#!/usr/bin/env bash
# make_debian_root.sh TAR: a Debian 13 ("trixie") root for the APT test, as a
# tarball: the apt variant (apt and what it needs, nothing else) and curl,
# which the README's lines use. Made by mmdebstrap from Debian's mirror the
# first time, kept afterwards: delete TAR to make it anew.
set -euo pipefail
tar=$1
if [ -s "$tar" ]; then
  echo "the Debian root is there: $tar"
  exit 0
fi
mkdir -p "$(dirname "$tar")"
mmdebstrap --quiet --variant=apt --include=curl --format=tar trixie \
  "$tar.partial" http://deb.debian.org/debian
mv "$tar.partial" "$tar"
echo "made the Debian root: $tar"
