#!/usr/bin/env bash
# What a player sees, as `print texts` and `print buttons` say it: the menu's texts in
# drawing order, JSON-quoted; under the pause pop-up only its own text and control, and
# no pause control.
set -eu
sim="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$("$sim" --save-dir "$dir" --scene city-calm <<'SCRIPT'
frames 2
print texts
click UI/Menu/MainMenuBtns/PlayBtn
click UI/PlayPopUp/StartBtn
seconds 1
click UI/Run/PauseBtn
print texts
print buttons
SCRIPT
)
fail() { echo "texts.sh: $1"; echo "$out"; exit 1; }
grep -qx 'text UI/Hud/HighScoreTxt "High score: 0"' <<<"$out" || fail "no high-score text on the menu"
grep -qx 'text UI/Menu/MainMenuBtns/PlayBtn "Play"' <<<"$out" || fail "no Play label on the menu"
grep -qx 'text UI/Run/PausePopUp/Title "Paused"' <<<"$out" || fail "no Paused title"
buttons=$(grep '^button ' <<<"$out")
[ "$(wc -l <<<"$buttons")" = 1 ] || fail "more than the pause pop-up's control is listed"
grep -q '^button UI/Run/PausePopUp/ContinueBtn ' <<<"$buttons" || fail "the continue control is not listed"
# The coins word shows on the menu and in the run, but behind the pause pop-up's dim it is
# not listed.
[ "$(grep -c '^text UI/Hud/CoinsWord "coins"$' <<<"$out")" = 1 ] || fail "a text behind the dim is listed"
# A save folder named in bytes that are no letters (a lone continuation, an overlong form, a
# surrogate, a lead cut short): the report's "Saved to" line names it, and every line
# `print texts` prints is UTF-8, the broken pieces as replacement signs.
for name in $'\x80' $'\xc0\xaf' $'\xed\xa0\x80' $'J\xc3'; do
    folder="$dir/bytes-$name"
    mkdir -p "$folder"
    out=$("$sim" --save-dir "$folder" <<'SCRIPT'
frames 2
op ReportScreen.Open
frames 2
op ReportScreen.SaveCsv
frames 2
print texts
SCRIPT
)
    grep -q '^text UI/ReportPopUp/CsvTxt "Saved to .*/bytes-.*practice-report.csv"$' <<<"$out" || fail "no Saved to line"
    iconv -f UTF-8 -t UTF-8 <<<"$out" >/dev/null 2>&1 || fail "print texts printed bytes that are no UTF-8"
    grep -q $'\xef\xbf\xbd' <<<"$(grep CsvTxt <<<"$out")" || fail "no replacement sign for the folder's broken bytes"
done
echo "texts.sh: ok"
