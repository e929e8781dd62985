#!/usr/bin/env bash
# Two copies of the game on one save folder: the second reads, says the game is already
# running, and saves nothing; once the first has gone (quit, or killed outright) its next
# save point takes the folder over and keeps what both made: the coins and the practice
# record's answers of both sessions, with no notice left on the menu.
# takeover.sh SIM
set -u
sim="$1"
tmp=$(mktemp -d)
pids=()
fds=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
fails=0
passed=0
pass() { echo "ok   $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; fails=$((fails + 1)); }

# A copy of the game fed line by line through a pipe: start NAME, say NAME LINE..., and
# wait_for NAME, which waits until the copy has run all it was told.
start() {
    mkfifo "$tmp/$1.in"
    # The pipes of the copies already running stay theirs: a copy that held one open would
    # keep the other from ever reading the end of its lines.
    local closes="" f
    for f in "${fds[@]}"; do closes+=" $f>&-"; done
    eval "\"\$sim\" --scene city --save-dir \"\$tmp/save\" <\"\$tmp/\$1.in\" >\"\$tmp/\$1.out\" 2>&1 $closes &"
    pids+=($!)
    eval "pid_$1=$!"
    exec {fd}>"$tmp/$1.in"
    eval "fd_$1=$fd"
    fds+=("$fd")
}
say() {
    local name="$1" fd
    shift
    eval "fd=\$fd_$name"
    printf '%s\n' "$@" >&"$fd"
}
# The coins printed so far by copy NAME: none while the copy has yet to open its output (it
# opens it only once its pipe has a writer, so just after start it may not be there).
printed() {
    local n
    n=$(grep -c '^Btns.MyCoins=' "$tmp/$1.out" 2>/dev/null) || true
    echo "${n:-0}"
}
wait_for() {
    local i n
    n=$(printed "$1")
    say "$1" "print Btns.MyCoins"
    for ((i = 0; i < 600; i++)); do
        [ "$(printed "$1")" -gt "$n" ] && return 0
        sleep 0.1
    done
    return 1
}
# The answers of the last `print report` in FILE, all kinds and levels.
answers() {
    awk '/^report [0-9]/ { if (!inside) s = 0; inside = 1; s += $5; next } { inside = 0 } END { print s + 0 }' "$1"
}

# row HOW_THE_FIRST_GOES: the first copy plays and saves, the second starts and plays while
# the first still holds the folder, the first plays on and saves, then it goes and the
# second reaches a save point.
row() {
    local how="$1" first began second want got notice kept
    rm -rf "$tmp/save" "$tmp"/*.in "$tmp"/*.out
    start one
    say one "set Btns.MyCoins 100" "start" "bot on 0.4" "seconds 40" "scene city" "print report"
    wait_for one || { fail "$how: the first copy did not answer"; return; }
    start two
    say two "frames 2" "print texts"
    wait_for two
    say two "print report"
    wait_for two
    began=$(answers "$tmp/two.out")
    grep -q 'already running with this save folder' "$tmp/two.out" || fail "$how: the second copy gave no word"
    say two "set Btns.MyCoins 130" "start" "bot on 0.4" "seconds 30" "scene city" "print report"
    wait_for two
    second=$(($(answers "$tmp/two.out") - began))
    say one "start" "bot on 0.4" "seconds 20" "scene city" "print report"
    wait_for one
    first=$(answers "$tmp/one.out")
    if [ "$how" = killed ]; then
        kill -9 "$pid_one"
    else
        eval "exec $fd_one>&-"
    fi
    wait "$pid_one" 2>/dev/null
    say two "scene city" "frames 2" "print Btns.MyCoins" "print texts"
    wait_for two
    notice=$(awk '/^Btns.MyCoins=/ { n++ } n == last - 1 && /SaveNotice/' last="$(grep -c '^Btns.MyCoins=' "$tmp/two.out")" "$tmp/two.out")
    eval "exec $fd_two>&-"
    wait "$pid_two" 2>/dev/null
    fds=()
    got=$(printf 'print report\nprint Btns.MyCoins\n' | "$sim" --scene city --save-dir "$tmp/save" 2>&1)
    want=$((first + second))
    kept=$(answers <(echo "$got"))
    if [ "$kept" != "$want" ] || [ "$began" = 0 ] || [ "$second" = 0 ] || [ "$first" -le "$began" ]; then
        fail "$how: $kept answers kept, want $first (the first copy's) + $second (the second's)"
    elif [ -n "$notice" ]; then
        fail "$how: the menu still says $notice"
    else
        pass "$how: $first + $second answers kept"
    fi
}

row quits
row killed
echo "$passed passed, $fails failed"
[ "$fails" = 0 ]
