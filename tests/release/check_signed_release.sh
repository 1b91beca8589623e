#!/usr/bin/env bash
# check_signed_release.sh WORK OUT SIGNATURES WINE RPMLINT_CONFIG: signs the
# release that release.made made unsigned in WORK/a, with throwaway keys made
# here (an OpenPGP key with no passphrase, a self-signed code-signing
# certificate), by running the release command again with the keys in the
# environment; then checks it as a user and a maintainer would, each file as
# SIGNATURES says the release signs it (lines "<file> <how>", from
# packaging/formats.cmake's SIGN):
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
#   - one changed byte in each signed file fails its check;
#   - the signed exe less its signature, and the signed .rpms' header and
#     payload digests, are the unsigned release's; the signed zip's members
#     have the unsigned one's permissions and times.
# The password is only ever in its file: the test fails if the log shows it.
# Wine runs in the environment the test is given, with its prefix in OUT.
# OUT keeps the keys for the tests of the signed release's repositories:
# gnupg/ (GnuPG's home), key.gpg and key.asc (the public key), fingerprint.
set -euo pipefail
. "$(dirname "$0")/../harness/change_one_byte.sh"
work=$1
out=$2
signatures=$3
wine=$4
rpmlint_config=$5
tree=$work/a

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
# The release's files that are signed so.
signed_so() { awk -v how="$1" '$2 == how { print $1 }' "$signatures"; }

rm -rf "$out"
mkdir -p "$out/home"
: "${WINEPREFIX:?the Wine environment of the test, with its prefix in OUT}"
stop_wine() { "$(dirname "$wine")/wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

# Without keys: said so, and nothing signed.
unsigned=$work/a.unsigned/dist
grep -q "The release is unsigned" "$work/a.log" || fail "the unsigned release did not say so"
grep -q "No repository in the release" "$work/a.log" || fail "the unsigned release did not say it has no repository"
[ ! -e "$unsigned/SHA256SUMS.asc" ] || fail "an unsigned release has SHA256SUMS.asc"
for file in $(signed_so authenticode); do
  osslsigncode verify -in "$unsigned/$file" >/dev/null 2>&1 && fail "the unsigned $file has a signature"
done
for file in $(signed_so rpm); do
  rpm -Kv "$unsigned/$file" | grep -qi signature && fail "the unsigned $file has a signature"
done
for folder in $(signed_so index); do
  [ ! -e "$unsigned/$folder" ] || fail "the unsigned release has the repository $folder"
  [ -d "$work/a.unsigned/indexes/$folder" ] || fail "no unsigned indexes of $folder"
done
ok "without keys the release is unsigned, has no repository, and says so"

# The throwaway keys.
export GNUPGHOME=$out/gnupg
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key \
  'christmas_day test <test@giornodelnatale.example>' rsa3072 sign never 2>/dev/null
fingerprint=$(gpg --list-secret-keys --with-colons | awk -F: '/^fpr/ { print $10; exit }')
echo "$fingerprint" >"$out/fingerprint"
gpg --batch --export "$fingerprint" >"$out/key.gpg"
gpg --batch --armor --export "$fingerprint" >"$out/key.asc"
(umask 077 && openssl rand -hex 16 >"$out/password")
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -keyout "$out/key.pem" \
  -out "$out/certificate.pem" -subj "/CN=christmas_day test" \
  -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey "$out/key.pem" -in "$out/certificate.pem" \
  -out "$out/certificate.p12" -passout "file:$out/password"

(
  cd "$tree"
  export CHRISTMAS_DAY_SIGNING_GPG_KEY=$fingerprint \
    CHRISTMAS_DAY_SIGNING_P12=$out/certificate.p12 \
    CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE=$out/password
  cmake --workflow --preset dist >"$out/signed.log" 2>&1
) || { tail -30 "$out/signed.log"; fail "the signed release failed"; }
signed=$tree/build/dist
grep -qF -- "$(cat "$out/password")" "$out/signed.log" && fail "the log shows the password"
grep -q "Signed: " "$out/signed.log" || fail "the release did not say what it signed"
ok "the release command signed the release"

# SHA256SUMS.
gpg --batch --verify "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS" 2>/dev/null ||
  fail "gpg: SHA256SUMS.asc does not verify"
sqv --keyring "$out/key.gpg" "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS" >/dev/null ||
  fail "sqv: SHA256SUMS.asc does not verify"
(cd "$signed" && sha256sum --quiet -c SHA256SUMS) || fail "the sums do not hold"
ok "SHA256SUMS.asc verifies with gpg and sqv, and the sums hold"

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
sqv --keyring "$out/key.gpg" "$signed/SHA256SUMS.asc" "$sums" >/dev/null 2>&1 &&
  fail "sqv accepts a changed SHA256SUMS"

# The Windows programs: the packages whose programs are signed, and those
# that are themselves programs (an installer, which puts an uninstaller and
# the program on disk).
verify_pe() { osslsigncode verify -CAfile "$out/certificate.pem" -in "$1" >"$out/verify.log" 2>&1; }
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
rpm --dbpath "$rpmdb" --import "$out/key.asc"
echo "%_dbpath $rpmdb" >"$out/home/.rpmmacros"
digests() { rpm -qp --queryformat '%{PAYLOADDIGEST} %{SHA256HEADER}' "$1" 2>/dev/null; }
for package in $(signed_so rpm); do
  rpm --dbpath "$rpmdb" -K "$signed/$package" | grep -q ': digests signatures OK$' ||
    fail "rpm -K: $package"
  [ "$(digests "$signed/$package")" = "$(digests "$unsigned/$package")" ] ||
    fail "$package: header or payload digests differ from the unsigned package's"
  report=$(HOME=$out/home rpmlint --config "$rpmlint_config" "$signed/$package" 2>&1 | grep -E ': [EW]: ' || true)
  [ -z "$report" ] || fail "rpmlint on $package: $report"
  rpm --dbpath "$rpmdb" -K "$(changed "$signed/$package")" 2>&1 | grep -q 'digests signatures OK' &&
    fail "rpm -K accepts a changed $package"
  ok "$package verifies with rpm -K, keeps the unsigned digests, and rpmlint has nothing to say"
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
      cmp "$dists/Release" "$work/a.unsigned/indexes/$repository/dists/$(basename "$dists")/Release" ||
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
    sqv --keyring "$key" "$top/repodata/repomd.xml.asc" "$(changed "$top/repodata/repomd.xml")" >/dev/null 2>&1 &&
      fail "sqv accepts a changed repomd.xml of $repository"
  else
    fail "$repository is no repository apt or dnf reads"
  fi
  ok "the repository $repository: its indexes verify with its key alone, and not once changed"
done
