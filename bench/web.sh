#!/usr/bin/env bash
# The web page's download size and its time to the first question, against
# a floor page, in headless Chromium (bench/web_bench.mjs).
#   bench/web.sh     (ROUNDS=N rounds of LOADS=N loads of each; 7 and 10)
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in em++ node npm chromium; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install emscripten npm chromium)" >&2; exit 2; }
done
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
out=build/bench/web
rm -rf "$out"
mkdir -p "$out"
cp -r build/web/page/. bench/web_floor.html bench/web_floor.js "$out"
# The script runs beside the npm packages the web build installed.
cp bench/web_bench.mjs support/web_fixture.mjs build/web/npm/
node build/web/npm/web_bench.mjs "$out" "${ROUNDS:-7}" "${LOADS:-10}"
