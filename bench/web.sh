#!/usr/bin/env bash
# The web page's download size and its time to the first question, against
# a floor page; its Lighthouse scores, mobile and desktop, beside the floor
# page's; and how long the page is kept busy at a time while the program
# works through a paste of 20 000 lines (bench/web_bench.mjs), in headless
# Chromium. Lighthouse and the browser driver are the benchmark's npm
# packages (bench/package.json, pinned in the top package-lock.json).
#   bench/web.sh     (ROUNDS=N rounds of LOADS=N loads of each; 7 and 10;
#                    TIMES_ONLY=1: the download and the times, no more)
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in em++ node npm chromium rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install emscripten npm chromium librsvg2-bin)" >&2; exit 2; }
done
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
out=build/bench/web
rm -rf "$out"
mkdir -p "$out"
cp -r build/web/page/. bench/web_floor.html bench/web_floor*.js "$out"
# The floor writes the program's first question, as support/texts.json has it.
node -e 'const fs = require("fs"); const [file, texts] = process.argv.slice(1);
  fs.writeFileSync(file, fs.readFileSync(file, "utf8").replace("@FIRST_QUESTION@",
    JSON.stringify(JSON.parse(fs.readFileSync(texts, "utf8")).first_question)));' \
  "$out/web_floor.js" support/texts.json
# The benchmark beside the packages, its files where the source has them.
npm=build/bench/npm
mkdir -p "$npm/bench" "$npm/support"
cp bench/web_bench.mjs "$npm/bench"
cp support/web_fixture.mjs support/texts.json "$npm/support"
cmake -DTO="$npm" -DDEV=ON -P cmake/npm.cmake
node "$npm/bench/web_bench.mjs" "$out" "${ROUNDS:-7}" "${LOADS:-10}"
