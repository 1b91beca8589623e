#!/usr/bin/env bash
# Times one whole run of christmas_day (a year on a pipe -> sentence, banner,
# pause prompt) against the floor (a static C program writing one line) and
# against `date -d YYYY-12-25 +%A` and the .deb's dynamically linked build, all
# started the same way, with hyperfine.
# Then its peak memory, and the same run for three ways of linking it, beside
# the floor of any static iostream program (start, write one line).
#   bench/run.sh     (RUNS=N runs per round, ROUNDS=N rounds; 300 and 7)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-300}
rounds=${ROUNDS:-7}
out=build/bench
mkdir -p "$out"

for tool in hyperfine cc g++; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install hyperfine gcc g++)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
program=build/release/christmas_day
deb_program=build/release/distro/christmas_day  # what the .deb installs
cc -O2 -static bench/feed.c -o "$out/feed"
cc -O2 -static bench/floor.c -o "$out/floor"

# Prints median, min and max of each command and its ratios to the first.
summarise() {
  awk -F, 'NR == 1 { next }
    { name[NR] = $1; med[NR] = $4 * 1000; lo[NR] = $7 * 1000; hi[NR] = $8 * 1000 }
    END {
      printf "%-60s %9s %9s %9s   %s\n", "command", "median", "min", "max", "ratio to first (median; min; max)"
      for (i = 2; i <= NR; i++)
        printf "%-60s %6.3f ms %6.3f ms %6.3f ms   %.2fx; %.2fx; %.2fx\n", name[i], med[i], lo[i], hi[i],
               med[i] / med[2], lo[i] / lo[2], hi[i] / hi[2]
    }' "$1"
}

# This machine drifts by tens of percent over a minute, so the three commands
# are timed in several short rounds, and each round's ratios are taken
# between figures measured side by side.
echo "== one whole run: $rounds rounds of $runs runs each =="
for round in $(seq "$rounds"); do
  hyperfine -N --warmup 20 --runs "$runs" --export-csv "$out/run-$round.csv" \
    "$out/feed $out/floor" \
    "$out/feed $program" \
    "$out/feed /usr/bin/date -d 2025-12-25 +%A" \
    "$out/feed $deb_program" >/dev/null 2>&1
done
summarise "$out/run-1.csv"
for round in $(seq "$rounds"); do
  awk -F, 'NR == 2 { f = $4 } NR == 3 { p = $4 } NR == 4 { d = $4 } NR == 5 { b = $4 }
    END { printf "%.3f %.3f %.3f\n", p / f, d / f, b / f }' "$out/run-$round.csv"
done >"$out/ratios"
echo "median ratio to the floor, per round:"
awk '{ printf "  christmas_day %.2fx   date %.2fx   .deb build %.2fx\n", $1, $2, $3 }' "$out/ratios"
stats() { # column of $out/ratios -> "median Mx, min Nx, max Ox"
  cut -d' ' -f"$1" "$out/ratios" | sort -n |
    awk '{ v[NR] = $1 } END { printf "median %.2fx, min %.2fx, max %.2fx\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "christmas_day / floor over $rounds rounds: $(stats 1)"
echo "date / floor over $rounds rounds:          $(stats 2)"
echo ".deb build / floor over $rounds rounds:    $(stats 3)"

echo
echo "== peak memory of one whole run =="
for binary in "$program" "$deb_program"; do
  printf '20\n25\n' | /usr/bin/time -v "$binary" 2>&1 >/dev/null |
    awk -F': ' -v b="$binary" '/Maximum resident set size/ { printf "%s: %d KiB (%.2f MiB)\n", b, $2, $2 / 1024 }'
done

echo
echo "== link options (same source, -O2) =="
g++ -std=c++20 -O2 -DNDEBUG christmas_day.cpp -o "$out/dynamic"
g++ -std=c++20 -O2 -DNDEBUG -static-libstdc++ -static-libgcc christmas_day.cpp -o "$out/static-runtime"
g++ -std=c++20 -O2 -DNDEBUG -static christmas_day.cpp -o "$out/static"
# As the release links it: static, and position-independent.
g++ -std=c++20 -O2 -DNDEBUG -fPIE -static-pie christmas_day.cpp -o "$out/static-pie"
g++ -std=c++20 -O2 -DNDEBUG -static bench/floor_iostream.cpp -o "$out/floor-iostream"
hyperfine -N --warmup 50 --runs "$runs" --export-csv "$out/link.csv" \
  "$out/feed $out/floor" \
  "$out/feed $out/floor-iostream" \
  "$out/feed $out/dynamic" \
  "$out/feed $out/static-runtime" \
  "$out/feed $out/static" \
  "$out/feed $out/static-pie" >/dev/null
summarise "$out/link.csv"
for variant in dynamic static-runtime static static-pie; do
  printf '20\n25\n' | /usr/bin/time -v "$out/$variant" 2>&1 >/dev/null |
    awk -F': ' -v v="$variant" '/Maximum resident set size/ { printf "%-15s peak RSS %d KiB\n", v, $2 }'
done
