#!/usr/bin/env bash
# sign_release.sh --tree DIR --out DIR: the signed release, in a folder of
# its own (OUT/dist), made as maintainers make it: the release command run
# again in the tree that made the unsigned one (DIR, which make_release.sh
# made), with keys in the environment, gathering into OUT/dist. The keys are
# throwaway ones made here, kept in OUT/keys for the tests that check what
# they signed: an OpenPGP key with no passphrase (gnupg/, GnuPG's home;
# key.gpg and key.asc, its public half; fingerprint), and a self-signed
# code-signing certificate (certificate.pem, certificate.p12, and password,
# the file that holds the PKCS#12 file's password). The password is only
# ever in its file: this fails if the release command's log (OUT/signed.log)
# shows it.
set -euo pipefail
. "$(dirname "$0")/../harness/checks.sh"
options tree out -- "$@"
: "${tree:?--tree}" "${out:?--out}"

rm -rf "$out"
keys=$out/keys
export GNUPGHOME=$keys/gnupg
mkdir -p -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key \
  'christmas_day test <test@giornodelnatale.example>' rsa3072 sign never 2>/dev/null
fingerprint=$(gpg --list-secret-keys --with-colons | awk -F: '/^fpr/ { print $10; exit }')
echo "$fingerprint" >"$keys/fingerprint"
gpg --batch --export "$fingerprint" >"$keys/key.gpg"
gpg --batch --armor --export "$fingerprint" >"$keys/key.asc"
(umask 077 && openssl rand -hex 16 >"$keys/password")
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -keyout "$keys/key.pem" \
  -out "$keys/certificate.pem" -subj "/CN=christmas_day test" \
  -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/certificate.pem" \
  -out "$keys/certificate.p12" -passout "file:$keys/password"

(
  cd "$tree"
  export CHRISTMAS_DAY_SIGNING_GPG_KEY=$fingerprint \
    CHRISTMAS_DAY_SIGNING_P12=$keys/certificate.p12 \
    CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE=$keys/password
  cmake --preset dist -DCHRISTMAS_DAY_DIST_DIR="$out/dist" &&
    cmake --build --preset dist
) >"$out/signed.log" 2>&1 || { tail -30 "$out/signed.log"; fail "the signed release failed"; }
grep -qF -- "$(cat "$keys/password")" "$out/signed.log" && fail "the log shows the password"
grep -q "Signed: " "$out/signed.log" || fail "the release did not say what it signed"
echo "ok: the release command signed the release, in $out/dist"
