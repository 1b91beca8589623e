#!/usr/bin/env bash
# Starts (start) or stops (stop) the one persistent Wine server that all
# Windows tests of a run share, in the prefix named by WINEPREFIX; `fresh`
# starts it in a new, empty prefix, whatever the last run left there.
#
# Stopping ends every process of the prefix, not only those the server
# still knows: Debian's Wine keeps the server's socket under /run/user/<uid>
# where that folder exists, and else in a folder of /tmp that it names in
# the prefix. On a machine where nobody has logged in, the folder is made
# by the first program that wants it (gpg's agent, in the release's tests),
# and a server started before then is one `wineserver -k` can no longer
# find: it and the services wineboot started would be left running. So the
# server is started with the folder there where this user may make it, and
# whatever of the prefix is still alive after `-k` is killed.
set -eu
wine=$1
action=$2
server_dir=$(dirname "$wine")
server=$server_dir/wineserver
[ -x "$server" ] || server=$server_dir/wineserver64

# This script and what runs it (a test whose environment names the prefix).
. "$(dirname "$0")/../harness/processes.sh"
ancestors
# The processes started in the prefix (their environment names it), but
# those: written to the file $left, the function run in this shell (a
# subshell would be one of them).
prefix_processes() {
  local pid entry
  for pid in $(other_processes); do
    process_strings "$pid" || continue
    for entry in "${environ[@]}"; do
      if [ "$entry" = "WINEPREFIX=$WINEPREFIX" ]; then
        echo "$pid"
        break
      fi
    done
  done
}
# Ends the server as Wine ends it, then whatever of the prefix is left, and
# waits (at most 30 s) until nothing of it is alive.
end_prefix() {
  "$server" -k </dev/null >>"$log" 2>&1 || true
  "$server" -w </dev/null >>"$log" 2>&1 || true
  tries=0
  while :; do
    prefix_processes >"$left"
    [ -s "$left" ] || return 0
    tries=$((tries + 1))
    if [ "$tries" -gt 60 ]; then
      echo "still alive in $WINEPREFIX: $(tr '\n' ' ' <"$left")" >&2
      return 1
    fi
    # shellcheck disable=SC2046
    kill -KILL $(cat "$left") 2>/dev/null || true
    sleep 0.5
  done
}
left=$(mktemp)
trap 'rm -f "$left"' EXIT

log=/dev/null
[ -d "$WINEPREFIX" ] && log=$WINEPREFIX/wine_server.log
if [ "$action" = fresh ]; then
  end_prefix
  rm -rf "$WINEPREFIX"
  action=start
fi
mkdir -p "$WINEPREFIX"
log=$WINEPREFIX/wine_server.log
case $action in
  start)
    end_prefix
    mkdir -p -m 0700 "/run/user/$(id -u)" 2>/dev/null || true
    # The server and the services wineboot starts outlive this script: they
    # must not hold on to the test runner's output, or it would wait for them.
    "$server" -p </dev/null >"$log" 2>&1
    "$wine" wineboot --init </dev/null >>"$log" 2>&1
    echo "wine server up in $WINEPREFIX"
    ;;
  stop)
    end_prefix
    echo "wine server stopped: nothing of $WINEPREFIX is left"
    ;;
esac
