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

# The folder of a path under src/ (the longest folder in the table that holds it) in
# $folder and its layer in $layer, set in place: a subshell for each of some thousand
# includes made the check take seconds.
folder_of() {
    local path="$1" entry name
    folder="" layer=""
    for entry in "${layers[@]}"; do
        name="${entry% *}"
        case "$path" in "$name"/*) [ ${#name} -gt ${#folder} ] && { folder="$name"; layer="${entry#* }"; } ;; esac
    done
}

bad=0
checked=0
mapfile -t files < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
for file in "${files[@]}"; do
    folder_of "${file#src/}"
    [ -n "$folder" ] || { echo "$file: its folder has no layer in scripts/layers.sh" >&2; bad=1; }
done
# Each include as FILE:INCLUDE, read from all the files at once.
while IFS= read -r line; do
    file="${line%%:*}"
    inc="${line#*:}"
    folder_of "${file#src/}"
    from="$folder" from_layer="$layer"
    [ -n "$from" ] && [ -f "src/$inc" ] || continue
    folder_of "$inc"
    to="$folder" to_layer="$layer"
    [ -n "$to" ] || continue
    [ "$to" = "$from" ] && continue
    if [ "$to_layer" -ge "$from_layer" ]; then
        echo "$file includes $inc: $from (layer $from_layer) may not include $to (layer $to_layer)" >&2
        bad=1
    fi
    checked=$((checked + 1))
done < <([ ${#files[@]} -eq 0 ] || awk '/^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"/ {
             s = $0; sub(/^[^"]*"/, "", s); sub(/".*/, "", s); print FILENAME ":" s }' "${files[@]}")

[ "$bad" = 0 ] || exit 1
echo "layers: $checked includes across folders, none upwards"
