#!/usr/bin/env bash
# Frames per second and draw calls of a run in a 540 x 960 window under Xvfb: the built-in
# player runs half a minute in the city. A benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'bot on 1\nstart\nseconds 30\nwindow stats\n' >"$tmp/bench.nss"
xvfb-run -a -s '-screen 0 1024x1280x24' build/default/numberstreet --scene city --seed 2 \
    --save-dir "$tmp/save" --script "$tmp/bench.nss" 2>/dev/null
