#!/usr/bin/env bash
# Figures of the browser build: its size gzipped, and for each screen of the browser test
# (phones, tablet, desktop, a resized and a turned phone) the time from loading the page to
# the interactive menu and the frames per second of a run in headless chromium with
# SwiftShader. Not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
NS_QUIET=1 ns_build_web
total=0
for f in numberstreet.wasm numberstreet.js index.html; do
    n=$(gzip -9c "build/web/site/$f" | wc -c)
    total=$((total + n))
    echo "gzip_bytes_$f=$n"
done
echo "gzip_bytes_total=$total"
(cd tests/web && npm ci --no-audit --no-fund --silent)
NS_WEB_ROWS=phone,tablet,desktop node tests/web/game.mjs build/web/site | grep -E '^row='
# The page's own time a frame at 412 x 915, pixel ratio 1, the CPU as it is and slowed 4 times.
node tests/web/figures.mjs build/web/site
echo "load_average=$(cut -d' ' -f1-3 /proc/loadavg) cores=$(nproc)"
