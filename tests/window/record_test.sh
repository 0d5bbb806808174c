#!/bin/bash
# SPDX-License-Identifier: MIT
# Recordings made in the real window, on a virtual X server driven with
# xdotool: a played session replays to the same frames and the same end, a
# recording cut short by closing the window or by killing the program is
# still a whole script, --play runs a recording back in the window while
# the keyboard is ignored, and the stop signals end even a script that
# would hold the game for hours.
# Usage: record_test.sh ULVAREN ULVAREN_REPLAY WINDOW_CHECK
# Exit status 77 (skipped) when the episode was not built beside ULVAREN.
set -u
usage="usage: record_test.sh ULVAREN ULVAREN_REPLAY WINDOW_CHECK"
ulvaren=${1:?$usage}
replay=${2:?$usage}
check=${3:?$usage}
episode=$(dirname "$ulvaren")
[ -f "$episode/LEVEL1.SF!" ] || { echo "no episode beside $ulvaren: skipped"; exit 77; }

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1024 768
game_log="$work/game.err"

# The episode in a game folder of its own; screenshots in a pictures folder
# of the test's.
game="$work/game"
mkdir -p "$game" "$work/pictures"
cp -r "$episode"/LEVEL* "$episode/SPRITES.NEW" "$ulvaren" "$game/" || fail "cannot copy the episode"
cp "$episode/VORNACK.PIC" "$game/" 2>/dev/null
export XDG_PICTURES_DIR="$work/pictures"

# Starts the game in its folder with the given options.
start_game() {
    (cd "$game" && exec ./ulvaren "$@") >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "no window named Ulvaren appeared ($(cat "$work/game.err"))"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
}

# A key held long enough for the ticks to see it.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# Ticks the script asks for, in all.
ticks() {
    awk '$1 == "tick" { n += ($2 == "" ? 1 : $2) } END { print n + 0 }' "$1"
}

# The last line of the replay trace $1 that is an event of kind $2.
last_event() {
    grep "\"ev\":\"$2\"" "$1" | tail -n1
}

# --- a session played and recorded: start, shoot the first wolf, walk and
# jump, a screenshot standing and one walking, then Escape.
start_game --record "$work/run.rep"
sleep 0.5
hold space 0.2
sleep 0.3
hold space 0.2
sleep 0.8
xdotool keydown Right
sleep 0.8
hold Up 0.1
sleep 0.5
xdotool keyup Right
sleep 0.3
xdotool key F12
xdotool keydown Right
sleep 0.4
xdotool key F12
xdotool keyup Right
sleep 0.3
hold Escape 0.2
expect_clean_exit "Escape while recording" 5
[ ! -s "$work/game.err" ] || fail "the recorded run wrote errors: $(cat "$work/game.err")"

mapfile -t shots <"$work/game.out"
[ "${#shots[@]}" -eq 2 ] || fail "two screenshot paths expected on standard output, got: ${shots[*]}"
for shot in "${shots[@]}"; do
    case "$shot" in
    "$work/pictures/Ulvaren/ulvaren-"*.png) [ -f "$shot" ] || fail "screenshot $shot is not there" ;;
    *) fail "screenshot $shot is not in the pictures folder" ;;
    esac
done
[ "$(grep -c '^down 123' "$work/run.rep")" -eq 2 ] || fail "the recording does not hold the two F12 presses"

# The replay dumps the frame buffer right where the screenshots were taken:
# before each F12 reached the game.
awk -v dir="$work" '/^down 123/ { print "dump " dir "/replayed-" ++n ".png" } { print }' \
    "$work/run.rep" >"$work/replay.rep"
"$replay" --game-dir "$game" --trace "$work/trace.jsonl" "$work/replay.rep" ||
    fail "ulvaren-replay refused the recording"
cmp -s "${shots[0]}" "$work/replayed-1.png" || fail "the first screenshot and the replayed frame differ"
cmp -s "${shots[1]}" "$work/replayed-2.png" || fail "the second screenshot and the replayed frame differ"
final=$(tail -n1 "$work/trace.jsonl")
case "$final" in
*'"ev":"tick"'*'"ended":true'*'"FQuit":true'*) ;;
*) fail "the replay does not end as the recorded run did, on the tick after Escape: $final" ;;
esac
last_event "$work/trace.jsonl" down | grep -q '"FSceNum":1,' || fail "the replay left level 1: $final"

# --- closing the window while a key is held ends the recording with close
start_game --record "$work/closed.rep"
sleep 0.3
hold space 0.2
xdotool keydown Right
sleep 0.5
"$check" close "$window" || fail "cannot ask the window to close"
xdotool keyup Right
expect_clean_exit "closing the window while recording" 5
[ "$(tail -n1 "$work/closed.rep")" = "close" ] || fail "the recording does not end with close: $(tail -n3 "$work/closed.rep")"
"$replay" --game-dir "$game" --trace "$work/closed.jsonl" "$work/closed.rep" ||
    fail "ulvaren-replay refused the recording cut short by closing the window"
case "$(tail -n1 "$work/closed.jsonl")" in
*'"ev":"close"'*'"ended":true'*) ;;
*) fail "the replay of the closed recording does not end on close" ;;
esac

# --- killed outright a second after the last key: the ticks of that second
# are on disk already
start_game --record "$work/killed.rep"
sleep 0.3
hold space 0.2
sleep 1
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=
"$replay" --game-dir "$game" "$work/killed.rep" || fail "ulvaren-replay refused the recording of a killed game"
after=$(awk '/^(down|up) / { n = 0; next } $1 == "tick" { n += $2 } END { print n + 0 }' "$work/killed.rep")
[ "$after" -ge 20 ] || fail "only $after ticks after the last key reached the file of the killed game"

# --- the first recording played back in the window, the keyboard ignored
# but for the end of the script: it ends itself with its Escape, on time.
start_game --play "$work/run.rep"
expected=$(ticks "$work/run.rep")
xdotool keydown Left
sleep 0.5
xdotool keyup Left
hold Up 0.3
expect_clean_exit "playing the recording back" $((expected * 30 / 1000 + 5))

# --- a script with more paints than an hour holds: the stop signals, and the
# player's Escape, still end the game at once.
printf 'down Enter\ntick\nup Enter\ntick 5\npaint 100000000\ntick\n' >"$work/frozen.rep"
for way in TERM HUP INT Escape; do
    start_game --play "$work/frozen.rep"
    sleep 0.5
    if [ "$way" = Escape ]; then
        hold Escape 0.2
    else
        kill -s "$way" "$game_pid"
    fi
    expect_clean_exit "$way during a long run of paints" 3
done

echo "recordings: all checks passed"
