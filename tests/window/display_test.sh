#!/bin/bash
# SPDX-License-Identifier: MIT
# Which display the windowed backend takes, and how frames reach it:
# - with no display at all the program says why on standard error and ends
#   with status 1, instead of running unseen for ever on an invisible driver;
# - an invisible driver named in SDL_VIDEODRIVER is taken as asked;
# - on a virtual X server, whose OpenGL can only be a software rasteriser,
#   frames go through the window surface, and ULVAREN_PRESENT chooses either
#   path by name;
# - once the title has settled its frames are identical and none is drawn
#   again, while play draws.
# Usage: display_test.sh ULVAREN PACING with-episode|without-episode
# With with-episode the built episode must lie beside PACING, and its absence
# fails the test; without-episode skips the game's section (exit status 77)
# once everything else has passed.
set -u
usage="usage: display_test.sh ULVAREN PACING with-episode|without-episode"
ulvaren=${1:?$usage}
pacing=${2:?$usage}
episode=${3:?$usage}
case "$episode" in
with-episode | without-episode) ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# --- no display
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
    timeout 20 "$ulvaren" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "without a display: exit status $status, not 1"
grep -q "No display" "$work/err" || fail "without a display: no reason on standard error: $(cat "$work/err")"
grep -q "SDL_VIDEODRIVER=" "$work/err" || fail "without a display: the way round is not told: $(cat "$work/err")"

# --- an invisible driver, named
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" SDL_VIDEODRIVER=dummy \
    timeout 20 "$pacing" --ticks 11 >"$work/out" 2>&1 ||
    fail "SDL_VIDEODRIVER=dummy: the program did not run as asked: $(cat "$work/out")"

# --- a virtual X server
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for ((i = 0; i < 50; i++)); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { fail "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

while read -r forced expected; do
    [ "$forced" = "-" ] && forced=
    ULVAREN_PRESENT=$forced timeout 30 "$pacing" --ticks 11 >"$work/out" 2>&1 ||
        fail "ULVAREN_PRESENT=$forced: the pacing run failed: $(cat "$work/out")"
    grep -q "present path: $expected\$" "$work/out" ||
        fail "ULVAREN_PRESENT=$forced: not the $expected path: $(grep 'present path' "$work/out")"
done <<'CASES'
- surface
surface surface
renderer renderer
nonsense surface
CASES

# --- the game measured: the settled title draws nothing, play draws
folder=$(dirname "$pacing")
skipped=
if [ -e "$folder/LEVEL1.SF!" ]; then
    (cd "$folder" && timeout 60 "$pacing" --game --title-seconds 1 --play-seconds 1) >"$work/out" 2>&1 ||
        fail "the game's measurement failed: $(cat "$work/out")"
    grep -qE '^title: .* frames drawn 0, unchanged and skipped [1-9]' "$work/out" ||
        fail "the settled title was drawn again: $(grep '^title:' "$work/out")"
    grep -qE '^play: .* frames drawn [1-9]' "$work/out" || fail "play drew no frame: $(grep '^play:' "$work/out")"
elif [ "$episode" = with-episode ]; then
    fail "the episode is not beside the program: no $folder/LEVEL1.SF!"
else
    skipped="the game's measurement: this build makes no episode"
fi

[ "$failures" -eq 0 ] || exit 1
if [ -n "$skipped" ]; then
    echo "SKIPPED: $skipped"
    exit 77
fi
echo "display and present path: all checks passed"
