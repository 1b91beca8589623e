#!/usr/bin/env bash
# check_signed_release.sh --unsigned-release DIR --unsigned-log FILE
#   --signed-release DIR --signatures FILE --wine WINE --rpmlint-config FILE
#   --work DIR
# The signed release (--signed-release, which sign_release.sh made, its keys
# beside it in keys/) checked as a user and a maintainer would, against the
# unsigned one (--unsigned-release, make_release.sh's kept folder, whose
# release command's log is --unsigned-log), each file as SIGNATURES says the release
# signs it (lines "<file> <how>", from packaging/formats.json's sign):
#   - without keys, the release said it was unsigned and signed nothing: no
#     signature on any file, no repository (its unsigned indexes beside);
#   - SHA256SUMS.asc verifies (gpg, and sqv against the exported key), and
#     the sums hold;
#   - authenticode: the file verifies against the certificate, and so do
#     the uninstaller and the program that a silent install under Wine puts
#     on disk; authenticode-contents: the programs in it verify;
#   - rpm: rpm -K verifies it (the key in a database of the test's own), and
#     rpmlint has nothing to say about it;
#   - index: a repository whose indexes verify with the exported key alone
#     (APT: Release.gpg with sqv, InRelease with gpgv, both of the same
#     Release, the very bytes made without keys; dnf: repomd.xml.asc with
#     sqv);
#   - every OpenPGP signature is made with SHA-512;
#   - one changed byte in each signed file fails its check;
#   - the signed exe less its signature, and the signed .rpms' header and
#     payload digests, are the unsigned release's; the signed zip's members
#     have the unsigned one's permissions and times.
# Wine runs in the environment the test is given; WORK is its scratch.
set -euo pipefail
. "$(dirname "$0")/../harness/checks.sh"
options unsigned_release unsigned_log signed_release signatures wine \
  rpmlint_config work -- "$@"
out=$work

# The release's files that are signed so.
signed_so() { awk -v how="$1" '$2 == how { print $1 }' "$signatures"; }
# An OpenPGP signature made with SHA-512: detached, or around its text (whose
# header names the hash).
sha512() {
  if [ "$(head -1 "$1")" = "-----BEGIN PGP SIGNED MESSAGE-----" ]; then
    sed -n 2p "$1" | grep -qx 'Hash: SHA512'
  else
    gpg --list-packets "$1" 2>/dev/null | grep -q 'digest algo 10,'
  fi
}

rm -rf "$out"
mkdir -p "$out/home"
: "${WINEPREFIX:?the Wine environment of the test}"
# Wine ended as the Windows tests end it: nothing of the prefix left.
stop_wine() { "$(dirname "$0")/../windows/wine_server.sh" "$wine" stop >/dev/null || true; }
trap stop_wine EXIT

# Without keys: said so, and nothing signed.
unsigned=$unsigned_release/dist
grep -q "The release is unsigned" "$unsigned_log" || fail "the unsigned release did not say so"
grep -q "No repository in the release" "$unsigned_log" || fail "the unsigned release did not say it has no repository"
[ ! -e "$unsigned/SHA256SUMS.asc" ] || fail "an unsigned release has SHA256SUMS.asc"
for file in $(signed_so authenticode); do
  osslsigncode verify -in "$unsigned/$file" >/dev/null 2>&1 && fail "the unsigned $file has a signature"
done
for file in $(signed_so rpm); do
  rpm -Kv "$unsigned/$file" | grep -qi signature && fail "the unsigned $file has a signature"
done
for folder in $(signed_so index); do
  [ ! -e "$unsigned/$folder" ] || fail "the unsigned release has the repository $folder"
  [ -d "$unsigned_release/indexes/$folder" ] || fail "no unsigned indexes of $folder"
done
ok "without keys the release is unsigned, has no repository, and says so"

# The keys that signed it.
keys=$signed_release/keys
export GNUPGHOME=$keys/gnupg
signed=$signed_release/dist

# SHA256SUMS.
gpg --batch --verify "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS" 2>/dev/null ||
  fail "gpg: SHA256SUMS.asc does not verify"
sqv --keyring "$keys/key.gpg" "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS" >/dev/null ||
  fail "sqv: SHA256SUMS.asc does not verify"
(cd "$signed" && sha256sum --quiet -c SHA256SUMS) || fail "the sums do not hold"
sha512 "$signed/SHA256SUMS.asc" || fail "SHA256SUMS.asc is not made with SHA-512"
ok "SHA256SUMS.asc verifies with gpg and sqv, made with SHA-512, and the sums hold"

# One changed byte, in the middle of a file: a copy of it.
changed() {  # changed FILE
  local copy
  copy=$out/changed/$(basename "$1")
  mkdir -p "$out/changed"
  cp "$1" "$copy"
  change_one_byte "$copy"
  echo "$copy"
}
sums=$(changed "$signed/SHA256SUMS")
gpg --batch --verify "$signed/SHA256SUMS.asc" "$sums" 2>/dev/null && fail "gpg accepts a changed SHA256SUMS"
sqv --keyring "$keys/key.gpg" "$signed/SHA256SUMS.asc" "$sums" >/dev/null 2>&1 &&
  fail "sqv accepts a changed SHA256SUMS"

# The Windows programs: the packages whose programs are signed, and those
# that are themselves programs (an installer, which puts an uninstaller and
# the program on disk).
verify_pe() { osslsigncode verify -CAfile "$keys/certificate.pem" -in "$1" >"$out/verify.log" 2>&1; }
unzip_exe() {  # unzip_exe ZIP FOLDER: the exe in a Windows zip
  mkdir -p "$2"
  (cd "$2" && cmake -E tar xf "$1")
  find "$2" -name christmas_day.exe
}
members() { cmake -E tar tvf "$1" | awk '{ $5 = ""; print }'; }
unsigned_exe=""
for zip in $(signed_so authenticode-contents); do
  exe=$(unzip_exe "$signed/$zip" "$out/signed-$zip")
  unsigned_exe=$(unzip_exe "$unsigned/$zip" "$out/unsigned-$zip")
  verify_pe "$exe" || fail "the exe in $zip does not verify: $(cat "$out/verify.log")"
  verify_pe "$(changed "$exe")" && fail "a changed exe of $zip verifies"
  osslsigncode remove-signature -in "$exe" -out "$out/stripped.exe" >/dev/null
  cmp "$out/stripped.exe" "$unsigned_exe" || fail "the exe of $zip less its signature is not the unsigned exe"
  rm "$out/stripped.exe"
  # The same members, permissions and times: only the exe's size differs,
  # by its signature.
  [ "$(members "$signed/$zip")" = "$(members "$unsigned/$zip")" ] ||
    fail "the signed $zip's members differ from the unsigned one's: $(members "$signed/$zip")"
  ok "the exe in $zip verifies; less its signature it is the unsigned build, with the same permissions and time"
done
[ -n "$unsigned_exe" ] || fail "no Windows package whose programs are signed"
installed="$WINEPREFIX/drive_c/Program Files/christmas_day"
for installer in $(signed_so authenticode); do
  verify_pe "$signed/$installer" || fail "$installer does not verify: $(cat "$out/verify.log")"
  verify_pe "$(changed "$signed/$installer")" && fail "a changed $installer verifies"
  "$wine" "$signed/$installer" /S </dev/null >"$out/install.log" 2>&1 || fail "the silent install of $installer failed"
  verify_pe "$installed/Uninstall.exe" || fail "the uninstaller does not verify: $(cat "$out/verify.log")"
  verify_pe "$(changed "$installed/Uninstall.exe")" && fail "a changed uninstaller verifies"
  verify_pe "$installed/bin/christmas_day.exe" || fail "the installed exe does not verify"
  # Each package's exe is signed as it is packed, so the signatures differ
  # (each records its time); less it, it is the unsigned build.
  osslsigncode remove-signature -in "$installed/bin/christmas_day.exe" -out "$out/stripped.exe" >/dev/null
  cmp "$out/stripped.exe" "$unsigned_exe" || fail "the installed exe less its signature is not the unsigned exe"
  rm "$out/stripped.exe"
  ok "$installer, and the uninstaller and exe it installs, verify"
done

# The .rpms, against a database of our own; rpmlint reads the same one.
rpmdb=$out/rpmdb
rpm --dbpath "$rpmdb" --initdb
rpm --dbpath "$rpmdb" --import "$keys/key.asc"
echo "%_dbpath $rpmdb" >"$out/home/.rpmmacros"
digests() { rpm -qp --queryformat '%{PAYLOADDIGEST} %{SHA256HEADER}' "$1" 2>/dev/null; }
for package in $(signed_so rpm); do
  rpm --dbpath "$rpmdb" -K "$signed/$package" | grep -q ': digests signatures OK$' ||
    fail "rpm -K: $package"
  rpm -qp --queryformat '%{RSAHEADER:pgpsig}' "$signed/$package" 2>/dev/null | grep -q '^RSA/SHA512,' ||
    fail "$package is not signed with SHA-512: $(rpm -qp --queryformat '%{RSAHEADER:pgpsig}' "$signed/$package" 2>&1)"
  [ "$(digests "$signed/$package")" = "$(digests "$unsigned/$package")" ] ||
    fail "$package: header or payload digests differ from the unsigned package's"
  report=$(HOME=$out/home rpmlint --config "$rpmlint_config" "$signed/$package" 2>&1 | grep -E ': [EW]: ' || true)
  [ -z "$report" ] || fail "rpmlint on $package: $report"
  rpm --dbpath "$rpmdb" -K "$(changed "$signed/$package")" 2>&1 | grep -q 'digests signatures OK' &&
    fail "rpm -K accepts a changed $package"
  ok "$package verifies with rpm -K, signed with SHA-512, keeps the unsigned digests, and rpmlint has nothing to say"
done

# The repositories: their indexes verify with the exported key alone.
for repository in $(signed_so index); do
  top=$signed/$repository
  if [ -d "$top/dists" ]; then
    keyring=$(echo "$top"/*.pgp)
    for dists in "$top"/dists/*; do
      sqv --keyring "$keyring" "$dists/Release.gpg" "$dists/Release" >/dev/null ||
        fail "sqv: $repository's Release.gpg does not verify"
      gpgv --keyring "$keyring" --output "$out/inrelease" "$dists/InRelease" 2>/dev/null ||
        fail "gpgv: $repository's InRelease does not verify"
      cmp "$out/inrelease" "$dists/Release" || fail "$repository's InRelease does not hold its Release"
      sha512 "$dists/Release.gpg" && sha512 "$dists/InRelease" ||
        fail "$repository's Release.gpg or InRelease is not made with SHA-512"
      cmp "$dists/Release" "$unsigned_release/indexes/$repository/dists/$(basename "$dists")/Release" ||
        fail "$repository's Release is not the one made without keys"
      sqv --keyring "$keyring" "$dists/Release.gpg" "$(changed "$dists/Release")" >/dev/null 2>&1 &&
        fail "sqv accepts a changed Release of $repository"
      gpgv --keyring "$keyring" "$(changed "$dists/InRelease")" >/dev/null 2>&1 &&
        fail "gpgv accepts a changed InRelease of $repository"
    done
    sqv --keyring "$keyring" "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS" >/dev/null ||
      fail "$repository's keyring is not the key of the release's SHA256SUMS.asc"
  elif [ -f "$top/repodata/repomd.xml" ]; then
    key=$(find "$top" -maxdepth 1 -name 'RPM-GPG-KEY-*')
    sqv --keyring "$key" "$top/repodata/repomd.xml.asc" "$top/repodata/repomd.xml" >/dev/null ||
      fail "sqv: $repository's repomd.xml.asc does not verify"
    sha512 "$top/repodata/repomd.xml.asc" || fail "$repository's repomd.xml.asc is not made with SHA-512"
    sqv --keyring "$key" "$top/repodata/repomd.xml.asc" "$(changed "$top/repodata/repomd.xml")" >/dev/null 2>&1 &&
      fail "sqv accepts a changed repomd.xml of $repository"
  else
    fail "$repository is no repository apt or dnf reads"
  fi
  ok "the repository $repository: its indexes verify with its key alone, and not once changed"
done
