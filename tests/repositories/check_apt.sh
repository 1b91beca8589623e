#!/usr/bin/env bash
# check_apt.sh --root-tar TAR --release DIR --next DIR --readme FILE
#   --url URL --default-url URL --repository-url URL --arm64-deb NAME
#   --work DIR
# The signed release's APT repository (--release, the signed release's
# folder, its apt/), used as a Debian user uses it, with apt 3 in a Debian
# 13 root (TAR, unpacked into WORK), the repository served by a server of
# the test's own at the address the release was made for (--url; the
# repository at --repository-url; static_site.sh):
#   - what apt refuses, each time from a root with nothing of ours: a
#     changed byte in a Packages index, in the InRelease, in a package of
#     the pool (amd64 installed, arm64 downloaded); a repository signed by
#     another key (Missing key; NO_PUBKEY before apt 3). Nothing is
#     installed. And an RSA key of 2048 bits, which apt refuses from 2030,
#     signs no repository;
#   - the README's lines for Debian and Ubuntu, as they stand but for the
#     address (--default-url there), run as root in the root: the key and
#     the source put in place, christmas-day installed, and christmas_day
#     answers a year;
#   - the repositories published with the next release (NEXT/published/apt,
#     next_release.cmake's): apt-get update and upgrade bring it; the older
#     version is still installed by its version;
#   - the arm64 index lists the arm64 package, which apt downloads, its hash
#     checked: the release's --arm64-deb.
set -euo pipefail
here=$(dirname "$0")
. "$here/../harness/checks.sh"
. "$here/static_site.sh"
options root_tar release next readme url default_url repository_url arm64_deb work -- "$@"

rm -rf "$work"
root=$work/root
site=$work/site
published_at=$(site_path "$repository_url")
serve() { site_serve "$site" "$1" "$published_at"; }
stop() {
  site_stop
  umount "$root/proc" 2>/dev/null || true
  # The agent GnuPG started for the other key's home.
  [ ! -d "$work/other-key" ] || gpgconf --homedir "$work/other-key" --kill gpg-agent 2>/dev/null || true
}
trap stop EXIT
site_start "$site"

# A fresh root: nothing of ours, apt answering yes as a user at its prompt,
# and Debian's own sources left out (what they serve is not tested here, and
# fetching their indexes at each update would cost more than all the rest).
fresh_root() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$root_tar"
  mount -t proc proc "$root/proc"
  echo 'APT::Get::Assume-Yes "true";' >"$root/etc/apt/apt.conf.d/90assume-yes"
  rm -f "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*
}
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive http_proxy="$site_proxy" "$@"; }
installed_version() { in_root dpkg-query -W -f '${Version}' christmas-day 2>/dev/null || true; }
nothing_installed() {
  [ -z "$(installed_version)" ] || fail "$1: christmas-day was installed"
  [ ! -e "$root/usr/bin/christmas_day" ] || fail "$1: christmas_day is on disk"
}
# The key and the source put in place as the README says (below).
add_repository() {
  install -d -m 0755 "$root/etc/apt/keyrings"
  curl -fsSo "$root/etc/apt/keyrings/christmas-day-archive-keyring.pgp" "$repository_url/christmas-day-archive-keyring.pgp"
  curl -fsSo "$root/etc/apt/sources.list.d/christmas-day.sources" "$repository_url/christmas-day.sources"
}


repository=$release/apt
[ -f "$repository/dists/stable/InRelease" ] || fail "no signed APT repository in $release"

# A Packages index changed, the compressed ones made from it as a publisher
# who edited it would: apt checks each against the signed Release.
fresh_root
serve "$repository"
add_repository
copy=$(changed_copy "$repository" dists/stable/main/binary-amd64/Packages "$work/changed")
index=$copy/dists/stable/main/binary-amd64/Packages
gzip -9nkf "$index"
xz -9kf "$index"
serve "$copy"
in_root apt-get update >"$work/update.log" 2>&1 && fail "apt-get update took a changed Packages: $(cat "$work/update.log")"
grep -q -i "hash sum mismatch\|File has unexpected size" "$work/update.log" || fail "no hash mismatch reported: $(cat "$work/update.log")"
in_root apt-get install christmas-day >"$work/install.log" 2>&1 && fail "installed from a changed Packages"
nothing_installed "a changed Packages"
ok "a changed byte in Packages: apt-get update fails with a hash mismatch, nothing installed"

# The InRelease changed.
fresh_root
serve "$repository"
add_repository
serve "$(changed_copy "$repository" dists/stable/InRelease "$work/changed")"
in_root apt-get update >"$work/update.log" 2>&1 && fail "apt-get update took a changed InRelease: $(cat "$work/update.log")"
in_root apt-get install christmas-day >"$work/install.log" 2>&1 && fail "installed from a changed InRelease"
nothing_installed "a changed InRelease"
ok "a changed byte in InRelease: apt-get update refuses it ($(grep -m1 -o -i 'not signed\|BADSIG\|invalid signature\|bad signature\|not valid' "$work/update.log" || echo refused)), nothing installed"

# A package of the pool changed: the index is good, the package is not.
fresh_root
serve "$repository"
add_repository
in_root dpkg --add-architecture arm64
amd64_deb=$(cd "$repository" && find pool -name '*_amd64.deb')
serve "$(changed_copy "$repository" "$amd64_deb" "$work/changed")"
in_root apt-get update >"$work/update.log" 2>&1 || fail "apt-get update: $(cat "$work/update.log")"
in_root apt-get install christmas-day >"$work/install.log" 2>&1 && fail "installed a changed package"
grep -q -i "hash sum mismatch\|File has unexpected size" "$work/install.log" || fail "no hash mismatch reported: $(cat "$work/install.log")"
nothing_installed "a changed package"
arm64_in_pool=$(cd "$repository" && find pool -name '*_arm64.deb')
serve "$(changed_copy "$repository" "$arm64_in_pool" "$work/changed")"
(cd "$root/tmp" && in_root sh -c 'cd /tmp && apt-get download christmas-day:arm64') >"$work/download.log" 2>&1 &&
  fail "downloaded a changed arm64 package"
grep -q -i "hash sum mismatch\|File has unexpected size" "$work/download.log" || fail "no hash mismatch reported: $(cat "$work/download.log")"
ok "a changed byte in a package of the pool: apt refuses to install (amd64) or download (arm64) it, nothing installed"

# Signed by another key: the same repository, its indexes signed anew with
# a key of the test's own.
fresh_root
serve "$repository"
add_repository
export GNUPGHOME=$work/other-key
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'someone else <other@example.org>' ed25519 sign never 2>/dev/null
other=$(gpg --list-secret-keys --with-colons | awk -F: '/^fpr/ { print $10; exit }')
make_format=$here/../../packaging/format_scripts.cmake
cmake -DFORMAT=apt-repository -DKEEP="$repository" -DDOWNLOAD_URL="$url" \
  -DOPENPGP_KEY="$other" -DOUT="$work/other" -P "$make_format" >"$work/other.log" 2>&1 ||
  fail "signing with another key: $(cat "$work/other.log")"
serve "$work/other"
in_root apt-get update >"$work/update.log" 2>&1 && fail "apt-get update took a repository signed by another key"
# (gpgv's word for it, or sqv's, which apt 3 uses)
grep -q "NO_PUBKEY ${other: -16}\|Missing key $other" "$work/update.log" ||
  fail "no Missing key or NO_PUBKEY for the other key: $(cat "$work/update.log")"
in_root apt-get install christmas-day >"$work/install.log" 2>&1 && fail "installed from a repository signed by another key"
nothing_installed "another key"
ok "signed by another key: apt-get update refuses it for want of that key ($(grep -m1 -o "NO_PUBKEY [0-9A-F]*\|Missing key [0-9A-F]*" "$work/update.log")), nothing installed"
# A key apt on Debian 13 will refuse (RSA under 3072 bits, from 2030) signs
# no repository: the repository's script stops before it signs.
gpg --batch --quiet --passphrase '' --quick-gen-key 'weak <weak@example.org>' rsa2048 sign never 2>/dev/null
weak=$(gpg --list-secret-keys --with-colons | awk -F: '/^fpr/ { print $10 }' | grep -v "$other" | head -1)
cmake -DFORMAT=apt-repository -DKEEP="$repository" -DDOWNLOAD_URL="$url" \
  -DOPENPGP_KEY="$weak" -DOUT="$work/weak" -P "$make_format" >"$work/weak.log" 2>&1 &&
  fail "a repository was signed with an RSA key of 2048 bits"
grep -q "RSA of 2048 bits" "$work/weak.log" || fail "the weak key was refused, but not for its size: $(cat "$work/weak.log")"
[ ! -e "$work/weak/dists/stable/InRelease" ] || fail "the weak key signed an InRelease"
ok "an RSA key of 2048 bits signs no repository: the script refuses it, naming why"

# The README's lines, as a user runs them: as root (sudo), at the address.
fresh_root
serve "$repository"
lines=$(awk '/^### Debian and Ubuntu/ { here = 1 } here && /^```sh/ { block = 1; next }
  block && /^```/ { exit } block { print }' "$readme")
[ -n "$lines" ] || fail "no lines for Debian and Ubuntu in the README"
if grep -q -E 'apt-key|trusted=yes|^deb |allow-insecure|allow-unauthenticated' <<<"$lines"; then
  fail "the README's lines bypass apt's checks: $lines"
fi
while IFS= read -r line; do
  line=${line//$default_url/$url}
  line=${line//sudo /}
  echo "# $line"
  in_root sh -c "$line" >>"$work/readme.log" 2>&1 || fail "'$line' failed: $(tail -20 "$work/readme.log")"
done <<<"$lines"
[ "$(installed_version)" = "$(dpkg-deb -f "$release/$(basename "$amd64_deb")" Version)" ] ||
  fail "the README's lines did not install the release: $(installed_version)"
answers() {
  local said
  said=$(printf '20\n5\n' | in_root christmas_day) || fail "christmas_day failed: $said"
  grep -q "Il giorno di Natale dell'anno 2005 e' stato domenica\." <<<"$said" || fail "christmas_day does not answer: $said"
}
answers
first=$(installed_version)
ok "the README's lines installed christmas-day $first, which answers a year"

# The next release, published at the same address.
serve "$next/published/apt"
in_root sh -c 'apt-get update && apt-get upgrade' >"$work/upgrade.log" 2>&1 || fail "apt-get upgrade: $(tail -20 "$work/upgrade.log")"
upgraded=$(installed_version)
[ "$upgraded" != "$first" ] && [ "$upgraded" = "$(ls "$next/packages" | sed -n 's/^christmas-day_\(.*\)_amd64\.deb$/\1/p')" ] ||
  fail "apt-get upgrade brought $upgraded"
answers
in_root apt-get install --allow-downgrades "christmas-day=$first" >"$work/older.log" 2>&1 ||
  fail "the older version: $(tail -20 "$work/older.log")"
[ "$(installed_version)" = "$first" ] || fail "christmas-day=$first installed $(installed_version)"
ok "the next release: apt-get upgrade brings $upgraded; christmas-day=$first is still installed by its version"

# arm64: listed in its own index, downloaded with its hash checked.
in_root dpkg --add-architecture arm64
in_root apt-get update >"$work/update.log" 2>&1 || fail "apt-get update with arm64: $(cat "$work/update.log")"
listed=$(in_root apt-cache madison christmas-day:arm64)
grep -q "$first" <<<"$listed" || fail "the arm64 index does not list $first: $listed"
in_root sh -c "cd /tmp && apt-get download christmas-day:arm64=$first" >"$work/download.log" 2>&1 ||
  fail "apt-get download: $(cat "$work/download.log")"
cmp "$root/tmp/$arm64_deb" "$release/$arm64_deb" || fail "the arm64 package apt downloaded is not the release's"
ok "arm64: the index lists christmas-day:arm64 ($(wc -l <<<"$listed") versions), and apt downloads the release's package"
