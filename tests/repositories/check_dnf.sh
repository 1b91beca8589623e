#!/usr/bin/env bash
# check_dnf.sh --release DIR --next DIR --readme FILE --url URL
#   --default-url URL --repository-url URL --next-version V --work DIR
# The signed release's dnf repository (--release, the signed release's
# folder, its dnf/), used by dnf as far as a Debian machine carries it: dnf
# with a configuration, root and cache of its own (WORK), the repository
# served by a server of the test's own at the address the release was made
# for (--url; the repository at --repository-url; static_site.sh), its .repo
# file fetched as the README says (into dnf's own folder of them):
#   - the .repo file turns both checks on: the indexes' signature
#     (repo_gpgcheck) and each package's (gpgcheck), with the key it names;
#   - dnf reads the repository and finds the release's version; after the
#     repositories of the next release are published (NEXT/published/dnf),
#     the next version;
#   - dnf downloads the package, whose rpm signature verifies with that key;
#   - a changed repomd.xml, and a changed primary index, are refused.
# Installing needs a Fedora root, which no registry here serves.
set -euo pipefail
here=$(dirname "$0")
. "$here/../harness/checks.sh"
. "$here/static_site.sh"
options release next readme url default_url repository_url next_version work -- "$@"

rm -rf "$work"
mkdir -p "$work/repos.d" "$work/log"
site=$work/site
serve() { site_serve "$site" "$1" "$(site_path "$repository_url")"; }
# dnf imports the repository's key into a GnuPG home of its cache, whose
# agent would outlive the test.
stop() {
  site_stop
  find "$work" -type d -name pubring -exec gpgconf --homedir {} --kill gpg-agent \; 2>/dev/null || true
}
trap stop EXIT
site_start "$site"

repository=$release/dnf
[ -f "$repository/repodata/repomd.xml.asc" ] || fail "no signed dnf repository in $release"
serve "$repository"

# The README's line that fetches the .repo file, at the address, into dnf's
# own folder of them.
line=$(awk '/^### Fedora/ { here = 1 } here && /^```sh/ { block = 1; next }
  block && /^```/ { exit } block && /yum\.repos\.d/ { print }' "$readme")
[ -n "$line" ] || fail "no line for the .repo file in the README"
line=${line//$default_url/$url}
line=${line//\/etc\/yum.repos.d/$work/repos.d}
line=${line//sudo /}
sh -c "$line" || fail "'$line' failed"
repo=$(echo "$work"/repos.d/*.repo)
for setting in gpgcheck=1 repo_gpgcheck=1 "gpgkey=$repository_url/"; do
  grep -q "^$setting" "$repo" || fail "the .repo file lacks $setting: $(cat "$repo")"
done
ok "the README's line fetched $(basename "$repo"), with gpgcheck=1, repo_gpgcheck=1 and the key's address"

# dnf of its own: its root, cache and folder of .repo files, and no plugin
# but the one that downloads.
printf '[main]\ngpgcheck=1\n' >"$work/dnf.conf"
dnf_() {
  dnf --assumeyes --installroot="$work/root" --config="$work/dnf.conf" \
    --setopt=reposdir="$work/repos.d" --setopt=cachedir="$work/cache" \
    --setopt=logdir="$work/log" --setopt=proxy="$site_proxy" \
    --releasever=40 --disableplugin='*' \
    --enableplugin=download "$@"
}
versions() { dnf_ --refresh repoquery --arch "$(uname -m)" --qf '%{version}' christmas_day 2>"$work/dnf.log"; }
first=$(versions) || fail "dnf does not read the repository: $(cat "$work/dnf.log")"
release_version=$(ls "$release" | sed -n 's/^christmas_day-\(.*\)-[0-9]*\.x86_64\.rpm$/\1/p')
[ "$first" = "$release_version" ] || fail "dnf finds '$first', not the release's $release_version"
grep -q "Importing GPG key" "$work/dnf.log" || fail "dnf checked the index with no key: $(cat "$work/dnf.log")"
ok "dnf reads the repository, its index signature checked with the key it imported, and finds $first"

dnf_ download --arch "$(uname -m)" --destdir "$work/downloaded" christmas_day >"$work/download.log" 2>&1 ||
  fail "dnf download: $(cat "$work/download.log")"
package=$(echo "$work"/downloaded/*.rpm)
cmp "$package" "$release/$(basename "$package")" || fail "dnf downloaded another package than the release's"
rpm --dbpath "$work/rpmdb" --initdb
curl -fsSo "$work/key.asc" "$(sed -n 's/^gpgkey=//p' "$repo")"
rpm --dbpath "$work/rpmdb" --import "$work/key.asc"
rpm --dbpath "$work/rpmdb" -K "$package" | grep -q ': digests signatures OK$' ||
  fail "the downloaded package's signature does not verify: $(rpm --dbpath "$work/rpmdb" -K "$package")"
ok "dnf downloads $(basename "$package"), whose rpm signature verifies with the repository's key"

serve "$next/published/dnf"
after=$(versions | sort -V | tail -1) || fail "dnf does not read the next repository: $(cat "$work/dnf.log")"
[ "$after" = "$next_version" ] || fail "after the next release, dnf finds $after"
[ "$(versions | sort -V | head -1)" = "$first" ] || fail "the next repository lost $first"
ok "after the next release is published, dnf finds $after, and still $first"

for file in repodata/repomd.xml "$(cd "$repository" && ls repodata/*-primary.xml.*)"; do
  rm -rf "$work/cache"
  serve "$(changed_copy "$repository" "$file" "$work/changed")"
  found=$(versions) && fail "dnf read a repository with a changed $file: $found"
  ok "a changed byte in $file: dnf refuses the repository ($(grep -m1 -o -i 'GPG signature verification error\|checksum doesn.t match\|Downloading successful, but checksum' "$work/dnf.log" || tail -1 "$work/dnf.log"))"
done
