#!/usr/bin/env bash
# The house's layers: the tree passes scripts/layers.sh, and a copy of it with one include
# pointing upwards (the engine reaching for the game) or sideways (one app using another),
# or one library linked against a higher one, fails it, naming the file.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
"$here/scripts/layers.sh" "$here"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Each row: the file, the include line added to it and the name the refusal gives. The
# include may be written as the compiler takes it in any form: with angle brackets, spaces,
# a path from the file's own folder ("../", "./") or through another folder, from a header
# of any ending; a header of the tests reached from src/ is refused as well.
rows=(
    'engine/Math.cpp|#include "game/run/Gameplay.h"|game/run/Gameplay.h'
    'app/sim/main.cpp|#include "app/desktop/Desktop.cpp"|app/desktop/Desktop.cpp'
    'platform/Paths.cpp|#include "shared/Simulator.h"|shared/Simulator.h'
    'render/Font.cpp|#include "scene/Scenes.h"|scene/Scenes.h'
    'engine/Math.cpp|#include <game/run/Gameplay.h>|game/run/Gameplay.h'
    'engine/Math.cpp|  #  include   "game/run/Gameplay.h"|game/run/Gameplay.h'
    'engine/Math.cpp|#include "../game/run/Gameplay.h"|../game/run/Gameplay.h'
    'engine/Math.cpp|#include "./game/run/Gameplay.h"|./game/run/Gameplay.h'
    'engine/Math.cpp|#include "engine/../game/run/Gameplay.h"|engine/../game/run/Gameplay.h'
    'game/menu/Btns.cpp|#include "../../scene/Game.h"|../../scene/Game.h'
    'app/sim/main.cpp|#include "../desktop/Desktop.cpp"|../desktop/Desktop.cpp'
    'engine/Math.inl|#include "game/run/Gameplay.h"|game/run/Gameplay.h'
    'platform/Paths.cpp|#include "../../tests/unit/Fixture.h"|../../tests/unit/Fixture.h'
)
cp -r "$here/src" "$tmp/src"
mkdir -p "$tmp/tests/unit"
cp "$here/tests/unit/Fixture.h" "$tmp/tests/unit/"
for row in "${rows[@]}"; do
    IFS='|' read -r file line inc <<<"$row"
    # The one file changed, the copy otherwise the tree as it is.
    rm -f "$tmp/src/$file"
    [ -f "$here/src/$file" ] && cp "$here/src/$file" "$tmp/src/$file"
    printf '%s\n' "$line" >>"$tmp/src/$file"
    if out=$("$here/scripts/layers.sh" "$tmp" 2>&1); then
        echo "'$line' in $file was not refused" >&2
        exit 1
    fi
    grep -qF "src/$file includes $inc:" <<<"$out" || { echo "the refusal does not name src/$file: $out" >&2; exit 1; }
    rm -f "$tmp/src/$file"
    [ -f "$here/src/$file" ] && cp "$here/src/$file" "$tmp/src/$file"
done
# An include that stays in its own layer, however it is written, is taken.
rm -rf "$tmp/src" "$tmp/tests"
cp -r "$here/src" "$tmp/src"
printf '%s\n' '#include "../run/Gameplay.h"' '#include <engine/Math.h>' '#include "Btns.h"' >>"$tmp/src/game/menu/Btns.cpp"
"$here/scripts/layers.sh" "$tmp" >/dev/null || { echo "an include within the game's own layer was refused" >&2; exit 1; }
# A header that is a symbolic link into another folder is refused.
ln -s ../game/run/Gameplay.h "$tmp/src/engine/Gameplay.h"
if "$here/scripts/layers.sh" "$tmp" >/dev/null 2>&1; then echo "a symbolic link in src/ was taken" >&2; exit 1; fi
rm "$tmp/src/engine/Gameplay.h"
# A lower library linked against a higher one is refused the same way, however the call is
# laid out; a link named only in a comment is no link.
for row in 's/(ns_platform PUBLIC ns_engine)/(ns_platform PUBLIC ns_engine ns_shared)/|ns_platform (layer 4) may not link ns_shared' \
           's/(ns_game PUBLIC ns_engine)/( ns_game PUBLIC ns_engine\n    ns_render)/|ns_game (layer 3) may not link ns_render' \
           's/(ns_engine PUBLIC nlohmann_json::nlohmann_json)/(ns_engine PUBLIC nlohmann_json::nlohmann_json ns_game)/|ns_engine (layer 1) may not link ns_game'; do
    sed "${row%%|*}" "$here/CMakeLists.txt" >"$tmp/CMakeLists.txt"
    if out=$("$here/scripts/layers.sh" "$tmp" 2>&1); then
        echo "the link '${row%%|*}' was not refused" >&2
        exit 1
    fi
    grep -qF "CMakeLists.txt: ${row#*|} " <<<"$out" || { echo "the refusal does not name the link: $out" >&2; exit 1; }
done
sed 's/(ns_game PUBLIC ns_engine)/(ns_game PUBLIC ns_engine) # not ns_render/' "$here/CMakeLists.txt" >"$tmp/CMakeLists.txt"
"$here/scripts/layers.sh" "$tmp" >/dev/null || { echo "a link named in a comment was refused" >&2; exit 1; }
echo "layers: upward and sideways includes and links refused"
