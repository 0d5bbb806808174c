#!/bin/bash
# Which display the windowed backend takes, and how frames reach it:
# - with no display at all the program says why on standard error and ends
#   with status 1, instead of running unseen for ever on an invisible driver;
# - an invisible driver named in SDL_VIDEODRIVER is taken as asked;
# - on a virtual X server, whose OpenGL can only be a software rasteriser,
#   frames go through the window surface, and ULVAREN_PRESENT chooses either
#   path by name.
# Usage: display_test.sh ULVAREN PACING
set -u
ulvaren=${1:?usage: display_test.sh ULVAREN PACING}
pacing=${2:?usage: display_test.sh ULVAREN PACING}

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

[ "$failures" -eq 0 ] || exit 1
echo "display and present path: all checks passed"
