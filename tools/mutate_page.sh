#!/usr/bin/env bash
# tools/mutate_page.sh [TREE]
# Stryker, the JavaScript mutation tester, on the page's modules that run
# with no browser (tools/stryker.config.json): each small change it makes
# to one of them (a mutant) is tried against their unit tests, and a mutant
# that no test fails "survives". docs/testing.md lists those left and why.
# Not part of the test command: its packages are the workspace's, pinned by
# the lock file and installed in a tests' build tree TREE (default
# build/default), whose page gives the tests xterm-pty as it ships. The
# report: build/mutation/mutation.json, and a table on the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$(realpath "${1:-build/default}")
stryker=$tree/npm/node_modules/.bin/stryker
[ -x "$stryker" ] || { echo "no Stryker in $tree/npm: build the tests there first (cmake --workflow --preset default)" >&2; exit 2; }
[ -f "$tree/web/page/xterm-pty.mjs" ] || { echo "no page in $tree/web/page" >&2; exit 2; }
mkdir -p build/mutation
# The sandbox's own copies of the modules are what the tests import.
export CHRISTMAS_DAY_PAGE=packaging/web CHRISTMAS_DAY_PTY=$tree/web/page/xterm-pty.mjs
"$stryker" run tools/stryker.config.json
