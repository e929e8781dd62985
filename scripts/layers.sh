#!/usr/bin/env bash
# Fails when a file includes a header from a layer above its own. Each folder's layer is
# written once here; a file may include its own folder's headers and those of any lower
# layer, never a folder beside it at the same layer (the apps do not use each other), never
# one above; the libraries in the CMake files link the same way. Run by CTest as `layers`;
# `scripts/layers.sh [ROOT]` prints each offence.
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

# A path with its "." and ".." steps and doubled slashes taken out, in $norm, set in place
# ("src/engine/../game/X.h" is "src/game/X.h"; one above the root keeps its "..").
normalize() {
    local part out=()
    local IFS=/
    for part in $1; do
        case "$part" in
            "" | .) ;;
            ..) if [ ${#out[@]} -gt 0 ] && [ "${out[-1]}" != .. ]; then unset 'out[-1]'; else out+=(..); fi ;;
            *) out+=("$part") ;;
        esac
    done
    norm="${out[*]}"
}

bad=0
checked=0
# Every file under src/ has a layer and has its includes read, whatever its ending (a .inl
# or .hpp is included as surely as a .h).
mapfile -t files < <(find src -type f | sort)
for file in "${files[@]}"; do
    folder_of "${file#src/}"
    [ -n "$folder" ] || { echo "$file: its folder has no layer in scripts/layers.sh" >&2; bad=1; }
done
# A symbolic link would let a header in one folder be another folder's file.
while IFS= read -r link; do
    echo "$link: a symbolic link hides which layer its file is in" >&2
    bad=1
done < <(find src -type l | sort)
# Each include as FILE, its form (q for "...", a for <...>) and the name written, read from
# all the files at once. A name is looked for as the compiler looks for it: a "..." one
# beside the including file first, then under src/ (the only folder of ours on the include
# path), a <...> one under src/ only; names found in neither are the system's. What it
# finds outside src/ (a test's or a benchmark's header reached by "../") is refused too.
while IFS=$'\t' read -r file form inc; do
    folder_of "${file#src/}"
    from="$folder" from_layer="$layer"
    [ -n "$from" ] || continue
    found=""
    if [ "$form" = q ]; then
        normalize "${file%/*}/$inc"
        [ -f "$norm" ] && found="$norm"
    fi
    if [ -z "$found" ]; then
        normalize "src/$inc"
        [ -f "$norm" ] && found="$norm"
    fi
    [ -n "$found" ] || continue
    case "$found" in
        src/*) ;;
        *) echo "$file includes $inc: $from (layer $from_layer) may not include $found, outside src/" >&2
           bad=1; continue ;;
    esac
    folder_of "${found#src/}"
    to="$folder" to_layer="$layer"
    [ -n "$to" ] || continue
    [ "$to" = "$from" ] && continue
    if [ "$to_layer" -ge "$from_layer" ]; then
        echo "$file includes $inc: $from (layer $from_layer) may not include $to (layer $to_layer)" >&2
        bad=1
    fi
    checked=$((checked + 1))
done < <([ ${#files[@]} -eq 0 ] || awk '/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/ {
             s = $0; sub(/^[^"<]*/, "", s); form = substr(s, 1, 1) == "<" ? "a" : "q"
             s = substr(s, 2); if (form == "a") sub(/>.*/, "", s); else sub(/".*/, "", s)
             print FILENAME "\t" form "\t" s }' "${files[@]}")

# The libraries follow the same order: each library's layer is that of the highest folder
# it compiles (ns_game holds the scene too), and a library may link only libraries below
# it, so that no lower library reaches a higher one's code through the link either. The
# programs, tests and benchmarks are on top and link what they need.
libraries=(
    "ns_engine 1"
    "ns_game 3"
    "ns_render 3"
    "ns_platform 4"
    "ns_sound 4"
    "ns_shared 5"
)
library_layer() {
    local entry
    layer=""
    for entry in "${libraries[@]}"; do
        if [ "${entry% *}" = "$1" ]; then layer="${entry#* }"; fi
    done
}
links=0
mapfile -t cmake_files < <(find . \( -path ./build -o -path ./.git -o -name node_modules \) -prune -o \
                             -type f \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort)
# Each target_link_libraries as FILE, the target and what it links, one call a line
# however many lines it spans, comments left out.
while read -r file target linked; do
    library_layer "$target"
    from_layer="$layer"
    [ -n "$from_layer" ] || continue
    for lib in $linked; do
        library_layer "$lib"
        [ -n "$layer" ] || continue
        links=$((links + 1))
        if [ "$layer" -ge "$from_layer" ]; then
            echo "${file#./}: $target (layer $from_layer) may not link $lib (layer $layer)" >&2
            bad=1
        fi
    done
done < <([ ${#cmake_files[@]} -eq 0 ] || awk '
    { sub(/#.*/, "") }
    !on && /target_link_libraries[[:space:]]*\(/ { on = 1; call = ""; sub(/.*target_link_libraries[[:space:]]*\(/, "") }
    on { call = call " " $0; if (index($0, ")")) { sub(/\).*/, "", call); gsub(/[[:space:]]+/, " ", call)
                                                     print FILENAME call; on = 0 } }' "${cmake_files[@]}")

[ "$bad" = 0 ] || exit 1
echo "layers: $checked includes across folders and $links links between libraries, none upwards"
