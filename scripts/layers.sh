#!/usr/bin/env bash
# Fails when a file includes a header from a layer above its own. Each folder's layer is
# written once here; a file may include its own folder's headers and those of any lower
# layer, never a folder beside it at the same layer (the apps do not use each other), never
# one above. Run by CTest as `layers`; `scripts/layers.sh [ROOT]` prints each offence.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# folder (under src/) and its layer: the higher, the nearer the top of the house.
layers=(
    "engine 1"
    "game 2"
    "scene 3"
    "render 3"
    "platform 4"
    "platform/sound 4"
    "shared 5"
    "app/desktop 6"
    "app/web 6"
    "app/sim 6"
)

# The folder of a path under src/: the longest folder in the table that holds it.
folder_of() {
    local path="$1" best="" entry name
    for entry in "${layers[@]}"; do
        name="${entry% *}"
        case "$path" in "$name"/*) [ ${#name} -gt ${#best} ] && best="$name" ;; esac
    done
    printf '%s' "$best"
}
layer_of() {
    local entry
    for entry in "${layers[@]}"; do
        [ "${entry% *}" = "$1" ] && { printf '%s' "${entry#* }"; return; }
    done
}

bad=0
checked=0
while IFS= read -r file; do
    rel="${file#src/}"
    from=$(folder_of "$rel")
    if [ -z "$from" ]; then
        echo "$file: its folder has no layer in scripts/layers.sh" >&2
        bad=1
        continue
    fi
    from_layer=$(layer_of "$from")
    while IFS= read -r inc; do
        [ -f "src/$inc" ] || continue
        to=$(folder_of "$inc")
        [ -n "$to" ] || continue
        [ "$to" = "$from" ] && continue
        to_layer=$(layer_of "$to")
        if [ "$to_layer" -ge "$from_layer" ]; then
            echo "$file includes $inc: $from (layer $from_layer) may not include $to (layer $to_layer)" >&2
            bad=1
        fi
        checked=$((checked + 1))
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

[ "$bad" = 0 ] || exit 1
echo "layers: $checked includes across folders, none upwards"
