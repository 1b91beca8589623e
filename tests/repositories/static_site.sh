# Sourced by check_apt.sh and check_dnf.sh: a plain static web server of the
# test's own, where a repository is put at the address its users know, one
# repository or another, as a publisher copies one in place of the other.
# The address the release was made for is a name no one serves
# (tests/CMakeLists.txt): the server listens on a port the machine chooses,
# and the test's clients reach the address through it, as their HTTP proxy,
# so that two test runs on one machine never meet each other's servers.
# site_start SITE: serves the folder SITE for any address, whose path is the
#   folder's (its log beside it, SITE.log), and sets site_proxy to it
#   (http://127.0.0.1:<port>), exported as http_proxy for what the test runs;
#   site_stop, for the caller's exit trap, stops it.
# site_path URL: the path of an address below the site.
# site_serve SITE FOLDER PATH: FOLDER published at SITE/PATH, in place of
#   what was there, newer than the last by two seconds, as a later upload
#   is: a client asking whether what it has changed is told it did.
# changed_copy FOLDER FILE COPY: a copy of FOLDER at COPY in which FILE has
#   one byte changed; prints COPY.
# Uses fail and change_one_byte (tests/harness/checks.sh).

site_server=""
site_proxy=""
site_published=$(date +%s)
site_start() {
  mkdir -p "$1"
  rm -f "$1.port"
  python3 -c '
import functools, http.server, sys, urllib.parse

class Site(http.server.SimpleHTTPRequestHandler):
    # A proxy is asked for a whole address: its path is the folder'"'"'s.
    def translate_path(self, path):
        return super().translate_path(urllib.parse.urlsplit(path).path or "/")

server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Site, directory=sys.argv[1]))
with open(sys.argv[2], "w") as port:
    port.write(str(server.server_address[1]))
server.serve_forever()
' "$1" "$1.port" >"$1.log" 2>&1 &
  site_server=$!
  for _ in $(seq 200); do
    if [ -s "$1.port" ]; then
      site_proxy=http://127.0.0.1:$(cat "$1.port")
      export http_proxy=$site_proxy
      unset no_proxy NO_PROXY
      curl -s -o /dev/null "$site_proxy/" && return
    fi
    kill -0 "$site_server" 2>/dev/null || fail "the server did not start: $(cat "$1.log")"
    sleep 0.1
  done
  fail "the server did not answer in 20 seconds: $(cat "$1.log")"
}
site_stop() { [ -z "$site_server" ] || kill "$site_server" 2>/dev/null || true; }
site_path() { local rest=${1#*://}; echo "${rest#*/}"; }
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
