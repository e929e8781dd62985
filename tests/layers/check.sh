#!/usr/bin/env bash
# The house's layers: the tree passes scripts/layers.sh, and a copy of it with one include
# pointing upwards (the engine reaching for the game) or sideways (one app using another)
# fails it, naming the file.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
"$here/scripts/layers.sh" "$here"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for row in "engine/Math.cpp:game/run/Gameplay.h" "app/sim/main.cpp:app/desktop/Desktop.cpp" \
           "platform/Paths.cpp:shared/Simulator.h" "render/Font.cpp:scene/Scenes.h"; do
    file="${row%%:*}"
    inc="${row#*:}"
    rm -rf "$tmp/src"
    cp -r "$here/src" "$tmp/src"
    printf '#include "%s"\n' "$inc" >>"$tmp/src/$file"
    if out=$("$here/scripts/layers.sh" "$tmp" 2>&1); then
        echo "an include of $inc from $file was not refused" >&2
        exit 1
    fi
    grep -q "src/$file includes $inc" <<<"$out" || { echo "the refusal does not name src/$file: $out" >&2; exit 1; }
done
echo "layers: upward and sideways includes refused"
