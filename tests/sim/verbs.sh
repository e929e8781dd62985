#!/usr/bin/env bash
# The simulator's verb table: a line with the wrong words for its verb exits 2 with the same
# message it always gave, every verb --help lists has such a case here, and --help lists the
# verbs exactly as the README's table of commands does.
# verbs.sh SIM README
set -u
sim="$1"
readme="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
passed=0
covered=()
pass() { echo "ok   $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; fails=$((fails + 1)); }

# wrong USAGE WANT_STATUS WANT_STDERR SCRIPT: the script's whole standard error is WANT_STDERR.
wrong() {
    local usage="$1" want="$2" text="$3" script="$4" got
    covered+=("$usage")
    printf '%s\n' "$script" >"$tmp/s"
    "$sim" --scene straight --save-dir "$tmp/save" "$tmp/s" >"$tmp/out" 2>"$tmp/err"
    got=$?
    if [ "$got" != "$want" ] || [ "$(cat "$tmp/err")" != "$text" ] || [ -s "$tmp/out" ]; then
        fail "$usage: '${script//$'\n'/; }' gave status $got (want $want), stderr: $(cat "$tmp/err")"
    else
        pass "$usage: ${script//$'\n'/; }"
    fi
}
p="numberstreet-sim: line"
wrong "scene NAME"                 2 "$p 1: usage: scene NAME" 'scene'
wrong "scene NAME"                 2 "$p 1: usage: scene NAME" 'scene city straight'
wrong "crowd N [shown|hidden]"     2 "$p 1: usage: crowd N [shown|hidden] (N from 1 to 100)" 'crowd'
wrong "crowd N [shown|hidden]"     2 "$p 1: usage: crowd N [shown|hidden] (N from 1 to 100)" 'crowd 2 shown now'
wrong "crowd N [shown|hidden]"     2 "$p 1: usage: crowd N [shown|hidden] (N from 1 to 100)" 'crowd 2 dim'
wrong "seed N"                     2 "$p 1: usage: seed N" 'seed'
wrong "seed N"                     2 "$p 1: usage: seed N" 'seed 1 2'
wrong "fps N"                      2 "$p 1: usage: fps N (1 to 1000)" 'fps'
wrong "date YYYY-MM-DD [HH:MM:SS]" 2 "$p 1: usage: date YYYY-MM-DD [HH:MM:SS] (years 2000 to 2199)" 'date'
wrong "date YYYY-MM-DD [HH:MM:SS]" 2 "$p 1: usage: date YYYY-MM-DD [HH:MM:SS] (years 2000 to 2199)" 'date 2026-02-30'
wrong "date YYYY-MM-DD [HH:MM:SS]" 2 "$p 1: usage: date YYYY-MM-DD [HH:MM:SS] (years 2000 to 2199)" 'date 2026-02-03 25:00:00'
wrong "fps N"                      2 "$p 1: usage: fps N (1 to 1000)" 'fps 1001'
# The frames' bound follows the frame rate.
wrong "frames N"                   2 "$p 1: usage: frames N (0 to 5184000, a simulated day)" 'frames'
wrong "frames N"                   2 "$p 2: usage: frames N (0 to 2592000, a simulated day)" $'fps 30\nframes 1 2'
wrong "seconds S"                  2 "$p 1: usage: seconds S (0 to 86400, a simulated day)" 'seconds'
wrong "seconds S"                  2 "$p 1: usage: seconds S (0 to 86400, a simulated day)" 'seconds 1 2'
wrong "seconds S"                  2 "$p 1: usage: seconds S (0 to 86400, a simulated day)" 'seconds 0x10'
wrong "seconds S"                  2 "$p 1: usage: seconds S (0 to 86400, a simulated day)" 'seconds 0x1p4'
wrong "seconds S"                  2 "$p 1: usage: seconds S (0 to 86400, a simulated day)" 'seconds +5'
wrong "frames N"                   2 "$p 1: usage: frames N (0 to 5184000, a simulated day)" 'frames 0x10'
wrong "until NAME OP VALUE max S"  2 "$p 1: usage: until NAME OP VALUE max S (S from 0 to 86400)" 'until Gameplay.Score > 1 max'
wrong "until NAME OP VALUE max S"  2 "$p 1: usage: until NAME OP VALUE max S (S from 0 to 86400)" 'until Gameplay.Score > 1 for 1'
wrong "expect NAME OP VALUE"       2 "$p 1: usage: expect NAME OP VALUE" 'expect Gameplay.Score =='
wrong "expect NAME OP VALUE"       2 "$p 1: usage: expect NAME OP VALUE" 'expect Gameplay.Score == 1 2'
wrong "op Class.Operation [I]"     2 "$p 1: usage: op Class.Operation [I]" 'op'
wrong "op Class.Operation [I]"     2 "$p 1: usage: op Class.Operation [I]" 'op Btns.OnPlay 1 2'
wrong "set Class.Field VALUE"      2 "$p 1: usage: set Class.Field VALUE" 'set Gameplay.Score'
wrong "set Class.Field VALUE"      2 "$p 1: usage: set Class.Field VALUE" 'set Gameplay.Score 1 2'
# A value its field cannot hold is refused, not wrapped round; numbers are plain decimal.
wrong "set Class.Field VALUE"      2 "$p 1: bad value '2147483648' for Btns.MyCoins" 'set Btns.MyCoins 2147483648'
wrong "set Class.Field VALUE"      2 "$p 1: bad value '4294967301' for Btns.MyCoins" 'set Btns.MyCoins 4294967301'
wrong "set Class.Field VALUE"      2 "$p 1: bad value '-2147483649' for Btns.MyCoins" 'set Btns.MyCoins -2147483649'
wrong "set Class.Field VALUE"      2 "$p 1: bad value '0x10' for Gameplay.Score" 'set Gameplay.Score 0x10'
wrong "set Class.Field VALUE"      2 "$p 1: bad value '+5' for Gameplay.Score" 'set Gameplay.Score +5'
wrong "print NAME ..."             2 "$p 1: usage: print NAME ..." 'print'
# A form of its own words with other words after them is the plain verb's: names to print.
wrong "print record"               2 "$p 1: unknown name 'record'" 'print record now'
wrong "print report"               2 "$p 1: unknown name 'report'" 'print report now'
wrong "print buttons"              2 "$p 1: unknown name 'buttons'" 'print buttons now'
wrong "print texts"                2 "$p 1: unknown name 'texts'" 'print texts Gameplay.Score'
wrong "start"                      2 "$p 1: usage: start" 'start now'
wrong "pointer down|move|up X Y"   2 "$p 1: usage: pointer down|move|up X Y (pixels, at most a million)" 'pointer down 1'
wrong "pointer down|move|up X Y"   2 "$p 1: usage: pointer down|move|up X Y (pixels, at most a million)" 'pointer down 1 2 3'
wrong "pointer down|move|up X Y"   2 "$p 1: usage: pointer down|move|up X Y" 'pointer left 1 2'
wrong "click PATH"                 2 "$p 1: usage: click PATH" 'click'
wrong "click PATH"                 2 "$p 1: usage: click PATH" 'click UI/PlayPopUp/StartBtn now'
wrong "swipe DX DY"                2 "$p 1: usage: swipe DX DY (pixels, at most a million)" 'swipe 1'
wrong "swipe DX DY"                2 "$p 1: usage: swipe DX DY (pixels, at most a million)" 'swipe 1 2 3'
wrong "ads fill on|off, ads finish or ads skip" 2 "$p 1: usage: ads fill on|off, ads finish or ads skip" 'ads'
wrong "ads fill on|off, ads finish or ads skip" 2 "$p 1: usage: ads fill on|off, ads finish or ads skip" 'ads fill'
wrong "ads fill on|off, ads finish or ads skip" 2 "$p 1: usage: ads fill on|off, ads finish or ads skip" 'ads finish now'
wrong "ads fill on|off, ads finish or ads skip" 2 "$p 1: no advertisement is shown" 'ads skip'
wrong "bot on [DELAY] or bot off"  2 "$p 1: usage: bot on [DELAY] or bot off" 'bot'
wrong "bot on [DELAY] or bot off"  2 "$p 1: usage: bot on [DELAY] or bot off" 'bot on 1 2'
wrong "bot on [DELAY] or bot off"  2 "$p 1: usage: bot on [DELAY] or bot off" 'bot off 1'
wrong "report on|off"              2 "$p 1: usage: report on|off" 'report'
wrong "report on|off"              2 "$p 1: usage: report on|off" 'report on off'
wrong "log on|off"                 2 "$p 1: usage: log on|off" 'log'
wrong "log on|off"                 2 "$p 1: usage: log on|off" 'log loud'
wrong "relaunch"                   2 "$p 1: usage: relaunch" 'relaunch now'
wrong "bench N"                    2 "$p 1: usage: bench N (1 to a simulated day of frames)" 'bench'
wrong "bench N"                    2 "$p 1: usage: bench N (1 to a simulated day of frames)" 'bench 0'
# Words that name no verb, a line the file ends in the middle of.
wrong "(none)"                     2 "$p 2: unknown command 'window'" $'frames 1\nwindow stats'
wrong "(none)"                     2 "$p 1: unknown command 'screenshot'" 'screenshot shot.png'
wrong "(none)"                     2 "$p 1: unclosed quote" 'print "Gameplay.Score'

# --help: the usage and the verbs on standard output, status 0; -h is the same.
"$sim" --help >"$tmp/help" 2>"$tmp/err"
got=$?
if [ "$got" != 0 ] || [ -s "$tmp/err" ] || ! head -1 "$tmp/help" | grep -q '^usage: numberstreet-sim '; then
    fail "--help: status $got, stderr $(cat "$tmp/err"), first line $(head -1 "$tmp/help")"
else
    pass "--help"
fi
# A help that cannot be written is a failure, not a silent success.
if [ -w /dev/full ]; then
    "$sim" --help >/dev/full 2>"$tmp/err"
    got=$?
    if [ "$got" != 1 ] || ! grep -q "could not write the help" "$tmp/err"; then
        fail "--help to a full disk: status $got, stderr $(cat "$tmp/err")"
    else
        pass "--help to a full disk"
    fi
fi
"$sim" -h >"$tmp/h" 2>&1
if [ $? != 0 ] || ! cmp -s "$tmp/h" "$tmp/help"; then fail "-h is not --help"; else pass "-h"; fi
# Any other flag is refused as before: the usage on standard error, status 2.
"$sim" --helpful >"$tmp/out" 2>"$tmp/err"
got=$?
if [ "$got" != 2 ] || [ -s "$tmp/out" ] || [ "$(cat "$tmp/err")" != "$(head -1 "$tmp/help")" ]; then
    fail "unknown flag: status $got, stderr $(cat "$tmp/err")"
else
    pass "unknown flag"
fi

# The verbs as --help lists them, one "USAGE<tab>EFFECT" line each: a verb's line is indented
# by two spaces, its effect follows on lines indented by six.
awk '
    /^Commands:/ { on = 1; next }
    !on { next }
    /^  [^ ]/ { if (u != "") print u "\t" e; u = substr($0, 3); e = ""; next }
    /^      / { s = substr($0, 7); e = e == "" ? s : e " " s; next }
    END { if (u != "") print u "\t" e }
' "$tmp/help" >"$tmp/help.tsv"
# The README's table of commands, the same way: "| `USAGE` | EFFECT |", with \| for |.
awk '
    /^## The headless runner/ { sect = 1; next }
    sect && /^\| command \| effect \|/ { on = 1; next }
    on && /^\|---/ { next }
    on && !/^\|/ { exit }
    on {
        line = $0
        gsub(/\\\|/, "\001", line)
        n = split(line, cell, "|")
        u = cell[2]; e = cell[3]
        sub(/^ `/, "", u); sub(/` $/, "", u); sub(/^ /, "", e); sub(/ $/, "", e)
        gsub("\001", "|", u); gsub("\001", "|", e)
        print u "\t" e
    }
' "$readme" >"$tmp/readme.tsv"
if [ ! -s "$tmp/help.tsv" ]; then
    fail "--help lists no verbs"
elif ! diff "$tmp/readme.tsv" "$tmp/help.tsv" >"$tmp/diff"; then
    fail "the README's table of commands (<) is not what --help lists (>):"
    cat "$tmp/diff"
else
    pass "README table == --help ($(wc -l <"$tmp/help.tsv") verbs)"
fi
# Every verb --help lists has a case above.
while IFS=$'\t' read -r usage _; do
    found=0
    for c in "${covered[@]}"; do [ "$c" = "$usage" ] && found=1; done
    if [ "$found" = 0 ]; then fail "no wrong-words case for '$usage'"; else pass "cases for '$usage'"; fi
done <"$tmp/help.tsv"

echo "$passed passed, $fails failed"
[ "$fails" = 0 ]
