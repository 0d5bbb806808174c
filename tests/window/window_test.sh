#!/bin/bash
# The game in a real window, used as a person would use it, on a virtual X
# server of 1366 by 768 pixels (no window manager: centring and full screen
# are the program's own doing, and the window has no frame).
# Usage: window_test.sh ULVAREN WINDOW_CHECK
set -u
ulvaren=${1:?usage: window_test.sh ULVAREN WINDOW_CHECK}
check=${2:?usage: window_test.sh ULVAREN WINDOW_CHECK}
screen_w=1366
screen_h=768
# The letterboxed rectangle on this screen: the picture is one line short.
full_rect="69 0 1297 767"

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs a command until it succeeds, at most $1 times, $2 seconds apart.
retry() {
    local tries=$1 pause=$2
    shift 2
    local i
    for ((i = 1; i <= tries; i++)); do
        "$@" && return 0
        sleep "$pause"
    done
    return 1
}

# --- a virtual screen on a display number the server picks itself
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
retry 50 0.1 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

screenshot() {
    if command -v import >/dev/null 2>&1; then
        import -window root -depth 8 "$1" 2>/dev/null
    else
        xwd -root -silent -out "$work/shot.xwd" && convert "$work/shot.xwd" "$1"
    fi
}

# Sets X, Y, WIDTH, HEIGHT of window $1.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

geometry_is() {
    geometry "$1" && [ "$X $Y $WIDTH $HEIGHT" = "$2" ]
}

start_game() {
    local folder=$1
    (cd "$folder" && exec "$ulvaren") >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "no window named Ulvaren appeared"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
}

# Waits for the game to end; fails unless its exit status is 0.
expect_clean_exit() {
    local i
    for ((i = 0; i < 50; i++)); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            local status=$?
            game_pid=
            [ "$status" -eq 0 ] || fail "$1: exit status $status ($(cat "$work/game.log"))"
            return 0
        fi
        sleep 0.1
    done
    fail "$1: the program is still running"
}

# --- a game folder with the program and its title picture, and no levels:
# the game looks for its levels beside the executable.
game="$work/game"
mkdir -p "$game"
cp "$ulvaren" "$game/ulvaren" || fail "cannot copy the program"
ulvaren="$game/ulvaren"
"$check" picture "$game/VORNACK.PIC" || fail "cannot write the title picture"

start_game "$game"
geometry "$window"
[ "$WIDTH $HEIGHT" = "640 400" ] || fail "client area is ${WIDTH}x${HEIGHT}, not 640x400"
centred="$(((screen_w - 640) / 2)) $(((screen_h - 400) / 2)) 640 400"
[ "$X $Y $WIDTH $HEIGHT" = "$centred" ] || fail "window at $X $Y, not centred ($centred)"
windowed_geometry="$X $Y $WIDTH $HEIGHT"

# The fade takes 64 ticks of 30 ms; after it both lines are at full colour.
# Each picture check is tried for up to 10 s: a slow build (the sanitizers)
# or a busy machine draws its frames late.
sleep 2.2
windowed_ok() {
    screenshot "$work/windowed.ppm" && "$check" windowed "$work/windowed.ppm" "$X" "$Y"
}
retry 20 0.5 windowed_ok || fail "the title in the window is not as it should be"

# Escape does nothing on the title screen.
xdotool key Escape
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "Escape ended the program on the title screen"
xdotool search --onlyvisible --name '^Ulvaren$' >/dev/null || fail "Escape closed the window"

# Alt+Enter: the whole screen, the picture letterboxed.
xdotool key alt+Return
retry 50 0.1 geometry_is "$window" "0 0 $screen_w $screen_h" ||
    fail "full screen: window at $X $Y ${WIDTH}x${HEIGHT}"
fullscreen_ok() {
    # shellcheck disable=SC2086  # the rectangle is four arguments
    screenshot "$work/full.ppm" && "$check" fullscreen "$work/full.ppm" $full_rect
}
retry 20 0.5 fullscreen_ok || fail "the letterboxed picture is not as it should be"

# A second Alt+Enter gives back the window as it was.
xdotool key alt+Return
retry 50 0.1 geometry_is "$window" "$windowed_geometry" ||
    fail "back from full screen the window is at $X $Y ${WIDTH}x${HEIGHT}, not $windowed_geometry"
retry 20 0.5 windowed_ok || fail "the title in the restored window is not as it should be"

# Closing the window, as a window manager's close button asks, ends the program.
"$check" close "$window" || fail "cannot ask the window to close"
expect_clean_exit "closing the window"

# Alt+F4 closes it as well, with no window manager to do it.
start_game "$game"
xdotool key alt+F4
expect_clean_exit "Alt+F4"

# A start key (held past a tick: a shorter tap may fall between two ticks)
# finds no first level: a box titled Ulvaren says so, and once it is closed
# with its OK button the program ends.
start_game "$game"
xdotool keydown space
sleep 0.2
xdotool keyup space
# xdotool's search passes over the box's window; the server's list of
# windows has it.
box_window() {
    local id
    for id in $(xwininfo -root -children | awk '$2 == "\"Ulvaren\":" { print $1 }'); do
        if [ "$((id))" != "$window" ]; then
            box=$((id))
            return 0
        fi
    done
    return 1
}
retry 30 0.1 box_window || fail "no message box appeared for the missing first level"
kill -0 "$game_pid" 2>/dev/null || fail "the program ended before the box was closed"
retry 20 0.1 xdotool windowfocus --sync "$box" >/dev/null 2>&1 || fail "cannot focus the message box"
xdotool key Return
expect_clean_exit "closing the message box"

echo "real window: all checks passed"
