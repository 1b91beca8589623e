#!/usr/bin/env bash
# check_signed_release.sh WORK OUT WINE RPMLINT_CONFIG: signs the release that
# the reproducibility test made unsigned in WORK/a, with throwaway keys made
# here (an OpenPGP key with no passphrase, a self-signed code-signing
# certificate), by running the release command again with the keys in the
# environment; then checks it as a user and a maintainer would:
#   - without keys, the release said it was unsigned and signed nothing;
#   - SHA256SUMS.asc verifies (gpg, and sqv against the exported key), and
#     the sums hold;
#   - the exe in the zip, the installer, and the uninstaller and exe that a
#     silent install under Wine puts on disk verify against the certificate;
#   - the .rpms verify (rpm -K, the key in a database of the test's own), and
#     rpmlint has nothing to say about them;
#   - one changed byte in each signed file fails its check;
#   - the signed exe less its signature, and the signed .rpms' header and
#     payload digests, are the unsigned release's; the signed zip's members
#     have the unsigned one's permissions and times.
# The password is only ever in its file: the test fails if the log shows it.
# Wine runs in the environment the test is given, with its prefix in OUT.
set -euo pipefail
work=$1
out=$2
wine=$3
rpmlint_config=$4
tree=$work/a

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

rm -rf "$out"
mkdir -p "$out/home"
: "${WINEPREFIX:?the Wine environment of the test, with its prefix in OUT}"
stop_wine() { "$(dirname "$wine")/wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

# Without keys: said so, and nothing signed.
grep -q "The release is unsigned" "$work/a.log" || fail "the unsigned release did not say so"
unsigned=$out/unsigned
cp -r "$tree/build/dist" "$unsigned"
[ ! -e "$unsigned/SHA256SUMS.asc" ] || fail "an unsigned release has SHA256SUMS.asc"
if osslsigncode verify -in "$unsigned"/*-win64.exe >/dev/null 2>&1; then
  fail "the unsigned installer has a signature"
fi
rpm -Kv "$unsigned"/*.x86_64.rpm | grep -qi signature && fail "the unsigned .rpm has a signature"
ok "without keys the release is unsigned and says so"

# The throwaway keys.
export GNUPGHOME=$out/gnupg
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key \
  'christmas_day test <test@giornodelnatale.example>' rsa3072 sign never 2>/dev/null
fingerprint=$(gpg --list-secret-keys --with-colons | awk -F: '/^fpr/ { print $10; exit }')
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

# The Windows programs.
verify_pe() { osslsigncode verify -CAfile "$out/certificate.pem" -in "$1" >"$out/verify.log" 2>&1; }
unzip_exe() {  # unzip_exe ZIP FOLDER: the exe in a Windows zip
  mkdir -p "$2"
  (cd "$2" && cmake -E tar xf "$1")
  find "$2" -name christmas_day.exe
}
signed_exe=$(unzip_exe "$signed"/*-win64.zip "$out/signed-zip")
unsigned_exe=$(unzip_exe "$unsigned"/*-win64.zip "$out/unsigned-zip")
installer=$(echo "$signed"/*-win64.exe)
verify_pe "$signed_exe" || fail "the exe in the zip does not verify: $(cat "$out/verify.log")"
verify_pe "$installer" || fail "the installer does not verify: $(cat "$out/verify.log")"
"$wine" "$installer" /S </dev/null >"$out/install.log" 2>&1 || fail "the silent install failed"
installed="$WINEPREFIX/drive_c/Program Files/christmas_day"
verify_pe "$installed/Uninstall.exe" || fail "the uninstaller does not verify: $(cat "$out/verify.log")"
verify_pe "$installed/bin/christmas_day.exe" || fail "the installed exe does not verify"
# Each package's exe is signed as it is packed, so the two signatures differ
# (each records its time); less them, both are the unsigned build.
for exe in "$signed_exe" "$installed/bin/christmas_day.exe"; do
  osslsigncode remove-signature -in "$exe" -out "$out/stripped.exe" >/dev/null
  cmp "$out/stripped.exe" "$unsigned_exe" || fail "$exe less its signature is not the unsigned exe"
  rm "$out/stripped.exe"
done
# The signed zip lists the same members as the unsigned one, with the same
# permissions and times: only the exe's size differs, by its signature.
members() { cmake -E tar tvf "$1" | awk '{ $5 = ""; print }'; }
[ "$(members "$signed"/*-win64.zip)" = "$(members "$unsigned"/*-win64.zip)" ] ||
  fail "the signed zip's members differ from the unsigned one's: $(members "$signed"/*-win64.zip)"
ok "the exe (zip and installed), the installer and the installed uninstaller verify; each exe less its signature is the unsigned build, with the same permissions and time in the zip"

# The .rpms, against a database of our own; rpmlint reads the same one.
rpmdb=$out/rpmdb
rpm --dbpath "$rpmdb" --initdb
rpm --dbpath "$rpmdb" --import "$out/key.asc"
echo "%_dbpath $rpmdb" >"$out/home/.rpmmacros"
digests() { rpm -qp --queryformat '%{PAYLOADDIGEST} %{SHA256HEADER}' "$1" 2>/dev/null; }
for package in "$signed"/*.rpm; do
  rpm --dbpath "$rpmdb" -K "$package" | grep -q ': digests signatures OK$' ||
    fail "rpm -K: $package"
  [ "$(digests "$package")" = "$(digests "$unsigned/$(basename "$package")")" ] ||
    fail "$package: header or payload digests differ from the unsigned package's"
  report=$(HOME=$out/home rpmlint --config "$rpmlint_config" "$package" 2>&1 | grep -E ': [EW]: ' || true)
  [ -z "$report" ] || fail "rpmlint on $package: $report"
done
ok "the .rpms verify with rpm -K, keep the unsigned digests, and rpmlint has nothing to say"

# One changed byte, in the middle of each signed file, fails its check.
changed() {  # changed FILE: a copy with one byte changed, in the middle
  local copy
  copy=$out/changed/$(basename "$1")
  mkdir -p "$out/changed"
  cp "$1" "$copy"
  local at=$(($(stat -c %s "$copy") / 2))
  local byte
  byte=$(od -An -tu1 -j "$at" -N1 "$copy" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
    dd of="$copy" bs=1 seek="$at" conv=notrunc status=none
  echo "$copy"
}
sums=$(changed "$signed/SHA256SUMS")
gpg --batch --verify "$signed/SHA256SUMS.asc" "$sums" 2>/dev/null && fail "gpg accepts a changed SHA256SUMS"
sqv --keyring "$out/key.gpg" "$signed/SHA256SUMS.asc" "$sums" >/dev/null 2>&1 &&
  fail "sqv accepts a changed SHA256SUMS"
for program in "$signed_exe" "$installer" "$installed/Uninstall.exe"; do
  verify_pe "$(changed "$program")" && fail "a changed $(basename "$program") verifies"
done
for package in "$signed"/*.rpm; do
  rpm --dbpath "$rpmdb" -K "$(changed "$package")" 2>&1 | grep -q 'digests signatures OK' &&
    fail "rpm -K accepts a changed $(basename "$package")"
done
ok "one changed byte fails the check of SHA256SUMS, the exe, the installer, the uninstaller and each .rpm"
