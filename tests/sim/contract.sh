#!/usr/bin/env bash
# The simulator's error contract: unknown commands, names and bad values exit 2 naming the
# line; a failed expect or until exits 1; standard input is run line by line.
set -u
sim="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
check() {  # check NAME WANT_STATUS WANT_STDERR_PART SCRIPT
    local name="$1" want="$2" part="$3" script="$4" got
    printf '%s\n' "$script" >"$tmp/s"
    "$sim" --scene straight --save-dir "$tmp/save" "$tmp/s" >"$tmp/out" 2>"$tmp/err"
    got=$?
    if [ "$got" != "$want" ] || ! grep -qF -- "$part" "$tmp/err"; then
        echo "FAIL $name: status $got (want $want), stderr: $(cat "$tmp/err")"
        fails=$((fails + 1))
    else
        echo "ok   $name"
    fi
}
check unknown-command 2 "line 2: unknown command 'jump'" $'frames 1\njump'
check unknown-name 2 "line 1: unknown name 'Gameplay.Nope'" 'print Gameplay.Nope'
check bad-value 2 "line 1: bad value" 'expect Gameplay.avatarMovmantSpeed == fast'
check bad-frames 2 "line 1: usage: frames N" 'frames -3'
check failed-expect 1 "line 3: expected Gameplay.avatarMovmantSpeed == 6" $'# comment\n\nexpect Gameplay.avatarMovmantSpeed == 6'
check failed-until 1 "line 1: Gameplay.Score > 1 did not hold" 'until Gameplay.Score > 1 max 1'
check unknown-scene 2 "unknown scene 'moon'" 'scene moon'
check bad-crowd 2 "line 1: usage: crowd N" 'crowd 0'

# Standard input: each line runs as soon as it is read, and output is flushed.
out=$(printf 'print Gameplay.avatarMovmantSpeed\nstart\nframes 60\nprint Gameplay.gameStarted\n' | "$sim" --scene straight --save-dir "$tmp/save")
if [ "$out" != $'Gameplay.avatarMovmantSpeed=5\nGameplay.gameStarted=true' ]; then
    echo "FAIL stdin: $out"; fails=$((fails + 1))
else
    echo "ok   stdin"
fi

# The benchmark verb on a crowded street prints its three figures.
out=$(printf 'crowd 2\nbench 30\n' | "$sim" --save-dir "$tmp/save" | cut -d= -f1 | tr '\n' ' ')
if [ "$out" != "bench_frames bench_ns_per_frame bench_allocs_per_frame " ]; then
    echo "FAIL bench: $out"; fails=$((fails + 1))
else
    echo "ok   bench"
fi

echo "$(( 10 - fails )) passed, $fails failed"
[ "$fails" = 0 ]
