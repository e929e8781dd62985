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
# Counts and times: finite, not negative where that means nothing, at most a simulated day.
check huge-seconds 2 "line 1: usage: seconds S" 'seconds 1e308'
check nan-seconds 2 "line 1: usage: seconds S" 'seconds nan'
check huge-frames 2 "line 2: usage: frames N" $'frames 1\nframes 9223372036854775807'
check huge-until 2 "line 1: usage: until NAME OP VALUE max S" 'until Gameplay.Score > 1 max 1e20'
check huge-pointer 2 "line 1: usage: pointer" 'pointer down 1e300 5'
check huge-bot-delay 2 "line 1: usage: bot on" 'bot on inf'
check nan-value 2 "line 1: bad value 'nan'" 'set Gameplay.avatarMovmantSpeed nan'
check float-beyond 2 "line 1: bad value '1e39'" 'set Gameplay.avatarMovmantSpeed 1e39'
# A click is aimed at its control: it is taken on a pop-up that has only just opened (the
# run starts), where a finger's quick tap would be lost; screen.settled tells when a finger's
# press would be taken.
check click-at-once 1 "line 3: expected Btns.MainStatsRuns == 5" $'click UI/Menu/MainMenuBtns/PlayBtn\nclick UI/PlayPopUp/StartBtn\nexpect Btns.MainStatsRuns == 5'
check not-settled-yet 1 "line 2: expected screen.settled == true" $'click UI/Menu/MainMenuBtns/PlayBtn\nexpect screen.settled == true'
check settled 1 "line 4: expected Btns.MainStatsRuns == 5" $'click UI/Menu/MainMenuBtns/PlayBtn\nframes 15\nexpect screen.settled == true\nexpect Btns.MainStatsRuns == 5'

# Standard input: each line runs as soon as it is read, and output is flushed.
out=$(printf 'print Gameplay.avatarMovmantSpeed\nstart\nframes 60\nprint Gameplay.gameStarted\n' | "$sim" --scene straight --save-dir "$tmp/save")
if [ "$out" != $'Gameplay.avatarMovmantSpeed=5\nGameplay.gameStarted=true' ]; then
    echo "FAIL stdin: $out"; fails=$((fails + 1))
else
    echo "ok   stdin"
fi

# An empty save folder is an error, never the player's own folder.
if "$sim" --save-dir "" /dev/null 2>"$tmp/err" || ! grep -qF -- "--save-dir needs a folder" "$tmp/err"; then
    echo "FAIL empty-save-dir: $(cat "$tmp/err")"; fails=$((fails + 1))
else
    echo "ok   empty-save-dir"
fi

# SIGTERM and SIGINT quit as the game quits: the progress is saved.
for sig in TERM INT; do
    rm -rf "$tmp/sigsave" "$tmp/fifo"
    mkfifo "$tmp/fifo"
    "$sim" --scene straight --save-dir "$tmp/sigsave" <"$tmp/fifo" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    exec 3>"$tmp/fifo"
    printf 'set Btns.MyCoins 4321\nprint Btns.MyCoins\n' >&3
    for _ in $(seq 100); do grep -q 'MyCoins=4321' "$tmp/out" 2>/dev/null && break; sleep 0.1; done
    kill -s "$sig" "$pid"
    wait "$pid"
    got=$?
    exec 3>&-
    out=$(printf 'print Btns.MyCoins\n' | "$sim" --scene straight --save-dir "$tmp/sigsave")
    if [ "$got" = 0 ] || [ "$out" != "Btns.MyCoins=4321" ]; then
        echo "FAIL sig$sig: status $got, then $out; $(cat "$tmp/err")"; fails=$((fails + 1))
    else
        echo "ok   sig$sig"
    fi
done

# Started with nohup, a hang-up does not end the session: the script runs to its end.
rm -rf "$tmp/hupsave" "$tmp/fifo"
mkfifo "$tmp/fifo"
(trap '' HUP; exec "$sim" --scene straight --save-dir "$tmp/hupsave" <"$tmp/fifo" >"$tmp/out" 2>"$tmp/err") &
pid=$!
exec 3>"$tmp/fifo"
printf 'set Btns.MyCoins 4321\nprint Btns.MyCoins\n' >&3
for _ in $(seq 100); do grep -q 'MyCoins=4321' "$tmp/out" 2>/dev/null && break; sleep 0.1; done
kill -s HUP "$pid"
sleep 0.3
kill -0 "$pid" 2>/dev/null && (trap '' PIPE; printf 'print Btns.MyCoins\n' >&3) 2>/dev/null
exec 3>&-
wait "$pid"
got=$?
if [ "$got" != 0 ] || [ "$(grep -c 'MyCoins=4321' "$tmp/out")" != 2 ]; then
    echo "FAIL nohup: status $got, $(cat "$tmp/out") $(cat "$tmp/err")"; fails=$((fails + 1))
else
    echo "ok   nohup"
fi

# The benchmark verb on a crowded street prints its three figures.
out=$(printf 'crowd 2\nbench 30\n' | "$sim" --save-dir "$tmp/save" | cut -d= -f1 | tr '\n' ' ')
if [ "$out" != "bench_frames bench_ns_per_frame bench_allocs_per_frame " ]; then
    echo "FAIL bench: $out"; fails=$((fails + 1))
else
    echo "ok   bench"
fi

echo "$(( 21 - fails )) passed, $fails failed"
[ "$fails" = 0 ]
