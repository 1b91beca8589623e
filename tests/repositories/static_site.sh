# Sourced by check_apt.sh and check_dnf.sh: a plain static web server on
# 127.0.0.1 serving a folder of its own, where a repository is put at the
# address its users know, one repository or another, as a publisher copies
# one in place of the other.
# site_start SITE PORT: serves the folder SITE at http://127.0.0.1:PORT/
#   (its log beside it, SITE.log); site_stop, for the caller's exit trap,
#   stops it.
# site_serve SITE FOLDER PATH: FOLDER published at SITE/PATH, in place of
#   what was there, newer than the last by two seconds, as a later upload
#   is: a client asking whether what it has changed is told it did.
# changed_copy FOLDER FILE COPY: a copy of FOLDER at COPY in which FILE has
#   one byte changed; prints COPY.
# Uses fail and change_one_byte (tests/harness/checks.sh).

site_server=""
site_published=$(date +%s)
site_start() {
  mkdir -p "$1"
  python3 -m http.server --bind 127.0.0.1 --directory "$1" "$2" >"$1.log" 2>&1 &
  site_server=$!
  for _ in $(seq 200); do
    curl -s -o /dev/null "http://127.0.0.1:$2/" && return
    kill -0 "$site_server" 2>/dev/null || fail "the server did not start: $(cat "$1.log")"
    sleep 0.1
  done
  fail "the server did not answer in 20 seconds: $(cat "$1.log")"
}
site_stop() { [ -z "$site_server" ] || kill "$site_server" 2>/dev/null || true; }
site_serve() {
  rm -rf "${1:?}/$3"
  mkdir -p "$(dirname "$1/$3")"
  cp -r "$2" "$1/$3"
  site_published=$((site_published + 2))
  find "$1/$3" -exec touch --no-dereference --date="@$site_published" {} +
}
changed_copy() {
  rm -rf "$3"
  cp -r "$1" "$3"
  change_one_byte "$3/$2"
  echo "$3"
}
