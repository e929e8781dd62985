#!/usr/bin/env bash
# Runs one simulator script on a fresh save directory, as on a first start of the game.
set -u
sim="$1"
script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$sim" --save-dir "$dir" "$script"
