#!/usr/bin/env bash
# A run that ends early ends all it started: a script made as ./test is (a job in the
# background beside one in the foreground, each with children of its own, its temporary
# folder removed on its way out) is failed, sent SIGTERM or SIGHUP, and after it no process
# it started is left and its folder is gone.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/run.sh" <<'SCRIPT'
set -euo pipefail
source "$1/scripts/deps.sh"
pids="$2"
work=$(mktemp -d)
echo "$work" >"$pids.work"
trap 'ns_end_children; rm -rf "$work"' EXIT
# Each process writes its own id down, as a build's compilers and a browser do not.
( (echo $BASHPID >>"$pids"; exec sleep 300) & (echo $BASHPID >>"$pids"; exec sleep 300) & wait ) &
( echo $BASHPID >>"$pids"; bash -c 'echo $$ >>"$1"; exec sleep 300' _ "$pids" ) &
( echo $BASHPID >>"$pids"; exec sleep 300 ) &
sleep 1
[ "$3" != fail ] || exit 1
( echo $BASHPID >>"$pids"; exec sleep 300 )
SCRIPT
fails=0
for way in fail TERM HUP; do
    pids="$tmp/$way.pids"
    : >"$pids"
    bash "$tmp/run.sh" "$here" "$pids" "$way" &
    run=$!
    # Until all are up: five in the background, one more in the foreground.
    want=$([ "$way" = fail ] && echo 5 || echo 6)
    for ((i = 0; i < 100 && $(wc -l <"$pids") < want; i++)); do sleep 0.1; done
    [ "$way" = fail ] || kill -"$way" "$run"
    status=0
    wait "$run" || status=$?
    left=()
    # An ended process whose parent has not yet collected it is no longer running.
    for pid in $(cat "$pids"); do
        state=$(ps -o stat= -p "$pid" || true)
        [ -z "$state" ] || [ "${state:0:1}" = Z ] || left+=("$pid")
    done
    if [ "$status" = 0 ] || [ ${#left[@]} -gt 0 ] || [ "$(wc -l <"$pids")" -lt "$want" ] || [ -e "$(cat "$pids.work")" ]; then
        echo "FAIL $way: status $status, $(wc -l <"$pids") processes started, left running: ${left[*]:-none}," \
             "folder $( [ -e "$(cat "$pids.work")" ] && echo kept || echo removed)"
        fails=$((fails + 1))
        for pid in "${left[@]}"; do ps -o pid=,ppid=,args= -p "$pid"; kill "$pid" 2>/dev/null || true; done
    else
        echo "ok   $way: status $status, nothing left running, the folder removed"
    fi
done
echo "$((3 - fails)) passed, $fails failed"
[ "$fails" = 0 ]
