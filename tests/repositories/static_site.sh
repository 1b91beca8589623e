# Sourced by check_apt.sh and check_dnf.sh, with work, port and served_as
# set: a plain static server at http://127.0.0.1:$port/ serving $work/site,
# where `serve <folder>` puts a repository at download/$served_as, one
# repository or another, as a publisher copies one in place of the other.
# Each copy is newer than the last by a second or more, as a later upload
# is: a client asking whether what it has changed is told it did.
# start_server starts it; stop_server, which the caller's exit trap runs,
# stops it; changed_copy gives a copy of a repository with one file
# changed by a byte.

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

mkdir -p "$work/site"
published=$(date +%s)
serve() {
  rm -rf "$work/site/download"
  mkdir -p "$work/site/download"
  cp -r "$1" "$work/site/download/$served_as"
  published=$((published + 2))
  find "$work/site/download" -exec touch --no-dereference --date="@$published" {} +
}
# changed_copy REPOSITORY FILE: a copy of the repository in which FILE has
# one byte changed; the copy's folder.
. "$(dirname "${BASH_SOURCE[0]}")/../harness/change_one_byte.sh"
changed_copy() {
  rm -rf "$work/changed"
  cp -r "$1" "$work/changed"
  change_one_byte "$work/changed/$2"
  echo "$work/changed"
}
server=""
stop_server() { [ -z "$server" ] || kill "$server" 2>/dev/null || true; }
start_server() {
  python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" \
    >"$work/server.log" 2>&1 &
  server=$!
  for _ in $(seq 200); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" && return
    kill -0 "$server" 2>/dev/null || fail "the server did not start: $(cat "$work/server.log")"
    sleep 0.1
  done
  fail "the server did not answer in 20 seconds: $(cat "$work/server.log")"
}
