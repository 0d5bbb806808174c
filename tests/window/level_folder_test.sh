#!/bin/bash
# SPDX-License-Identifier: MIT
# A level maker's loop in the real window, on a virtual X server: a level
# folder of one's own, made with the tools outside the build tree, is what
# `ulvaren --game-dir` shows (a pixel of its own tile); a run recorded there
# replays with the command its header names, from another folder; and after
# one tile is changed, `ulvaren-replay --compare` finds the first difference
# at the tick where the hero now stops.
# Usage: level_folder_test.sh ULVAREN ULVAREN_REPLAY ULVAREN_SPRITE ULVAREN_LEVEL WINDOW_CHECK
set -u
usage="usage: level_folder_test.sh ULVAREN ULVAREN_REPLAY ULVAREN_SPRITE ULVAREN_LEVEL WINDOW_CHECK"
ulvaren=${1:?$usage}
replay=${2:?$usage}
sprite=${3:?$usage}
level=${4:?$usage}
check=${5:?$usage}

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1024 768
game_log="$work/game.err"

screenshot() {
    if command -v import >/dev/null 2>&1; then
        import -window root -depth 8 "$1" 2>/dev/null
    else
        xwd -root -silent -out "$work/shot.xwd" && convert "$work/shot.xwd" "$1"
    fi
}

# --- the level folder: one screen with a floor of a tile of its own, pure
# red (palette index 40), which nothing in the episode is.
mine="$work/my levels/game"
mkdir -p "$mine" "$work/elsewhere" "$work/third"
cat >"$work/own.sheet" <<'EOF'
palette r 40
sprite t_own.IMG
EOF
for ((row = 0; row < 24; row++)); do printf 'rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n'; done >>"$work/own.sheet"
echo end >>"$work/own.sheet"
cat >"$work/own.lvl" <<'EOF'
tile . 0
tile # 1
screen
..........
..........
..........
..........
..........
..........
..........
##########
end
EOF
"$sprite" sheet "$work/own.sheet" "$mine/SPRITES.NEW" >/dev/null || fail "cannot make the tile"
"$level" build "$work/own.lvl" "$mine/LEVEL1.SF!" >/dev/null || fail "cannot build the level"
printf 't_own.IMG\r\n' >"$mine/LEVEL1.ITM"
: >"$mine/LEVEL1.STF"

# --- a folder that is not there is named, and no window opens
"$ulvaren" --game-dir "$work/no such folder" >/dev/null 2>"$work/missing.err"
status=$?
[ "$status" -eq 2 ] || fail "a missing --game-dir gave exit status $status, not 2"
grep -q "no such folder" "$work/missing.err" || fail "a missing --game-dir is not named: $(cat "$work/missing.err")"

# Starts the game from the folder $1 with the options that follow.
start_game() {
    local folder=$1
    shift
    (cd "$folder" && exec "$ulvaren" "$@") >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "no window named Ulvaren appeared ($(cat "$work/game.err"))"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# A key held long enough for the ticks to see it.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# The colour of frame-buffer pixel ($1, $2) in the twice-enlarged window.
pixel() {
    screenshot "$work/shot.ppm" && "$check" pixel "$work/shot.ppm" $((X + 2 * $1 + 1)) $((Y + 2 * $2 + 1))
}

# --- played from another folder, the game shows the folder's own tile: the
# floor's first cell is drawn at (0, 168).
start_game "$work/elsewhere" --game-dir "$mine"
hold Return 0.2
retry 30 0.1 test "$(pixel 5 180)" = "255,0,0" || fail "the level's own red tile is not on screen (pixel is $(pixel 5 180))"
hold Escape 0.2
expect_clean_exit "Escape on one's own level" 5

# --- a run recorded there: start, walk right for two and a half seconds
start_game "$work/elsewhere" --game-dir "$mine" --record "$work/run.rep"
hold Return 0.2
sleep 0.3
xdotool keydown Right
sleep 2.5
xdotool keyup Right
sleep 0.2
hold Escape 0.2
expect_clean_exit "Escape while recording" 5

# The header's replay command, pasted from a third folder as it stands.
command=$(sed -n 's/^# Replay it with: //p' "$work/run.rep")
case "$command" in
"ulvaren-replay --game-dir '$mine' "*) ;;
*) fail "the recording does not name the game folder for its replay: $command" ;;
esac
(cd "$work/third" && PATH="$(dirname "$replay"):$PATH" && eval "$command --trace \"$work/old.jsonl\"" ) ||
    fail "the header's command did not replay the recording: $command"
grep -q '"ended":true.*"FQuit":true' "$work/old.jsonl" || fail "the replay does not end with the recorded Escape"
grep -q '"FX":69,' "$work/old.jsonl" || fail "the recorded walk did not reach x 69: $(grep -c tick "$work/old.jsonl") events"

# --- one tile changed: a block in the hero's way, column 3 of the row above
# the floor, which the walk's probe meets where he stands at x 68. The tick
# he is stopped at is the one that took him to 69 before.
sed -i '10s/^\.\.\.\.\.\.\.\.\.\./...#....../' "$work/own.lvl"
"$level" build "$work/own.lvl" "$mine/LEVEL1.SF!" >/dev/null || fail "cannot build the changed level"
tick=$(awk '/"ev":"tick"/ { n++ } /"FX":69,/ { print n; exit }' "$work/old.jsonl")
(cd "$work/third" && "$replay" --game-dir "$mine" --compare "$work/old.jsonl" "$work/run.rep") >"$work/compare.txt"
status=$?
[ "$status" -eq 1 ] || fail "--compare gave exit status $status for a changed level: $(cat "$work/compare.txt")"
grep -q '^  field\[row 6, column 3\] 0 -> 1$' "$work/compare.txt" || fail "the changed tile is not named: $(cat "$work/compare.txt")"
grep -q "^the play itself first differs at line [0-9]*, tick $tick (" "$work/compare.txt" ||
    fail "the play does not first differ at tick $tick: $(cat "$work/compare.txt")"
grep -q '^  FX 69 -> 68$' "$work/compare.txt" || fail "the hero's stop is not shown: $(cat "$work/compare.txt")"

echo "level folder: all checks passed (first difference at tick $tick)"
