#!/bin/sh
# Starts (start) or stops (stop) the one persistent Wine server that all
# Windows tests of a run share, in the prefix named by WINEPREFIX; `fresh`
# starts it in a new, empty prefix, whatever the last run left there.
set -eu
wine=$1
action=$2
server_dir=$(dirname "$wine")
server=$server_dir/wineserver
[ -x "$server" ] || server=$server_dir/wineserver64
if [ "$action" = fresh ]; then
  "$server" -k >/dev/null 2>&1 || true
  "$server" -w >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  action=start
fi
mkdir -p "$WINEPREFIX"
log=$WINEPREFIX/wine_server.log
case $action in
  start)
    # The server and the services wineboot starts outlive this script: they
    # must not hold on to the test runner's output, or it would wait for them.
    "$server" -k >/dev/null 2>&1 || true
    "$server" -p </dev/null >"$log" 2>&1
    "$wine" wineboot --init </dev/null >>"$log" 2>&1
    echo "wine server up in $WINEPREFIX"
    ;;
  stop)
    "$server" -k </dev/null >>"$log" 2>&1 || true
    "$server" -w </dev/null >>"$log" 2>&1 || true
    echo "wine server stopped"
    ;;
esac
