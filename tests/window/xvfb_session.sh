# SPDX-License-Identifier: MIT
# Sourced by the real-window tests: a work folder removed at the end, the
# game and the virtual X server stopped with it, and the helpers they share.
# After sourcing, start_xvfb WIDTH HEIGHT starts the server on a display
# number it picks itself and exports DISPLAY.
work=$(mktemp -d)
# A sound device that is always there and never heard; the sound test picks
# its own.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The player's own settings file has no say in a test: the game runs as it
# does without one, unless a test writes one here.
export XDG_CONFIG_HOME="$work/config"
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

# Waits up to $2 seconds (5 when not given) for the game to end; fails
# unless its exit status is 0, showing what it wrote to $game_log.
game_log="$work/game.log"
expect_clean_exit() {
    local i
    for ((i = 0; i < ${2:-5} * 10; i++)); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            local status=$?
            game_pid=
            [ "$status" -eq 0 ] || fail "$1: exit status $status ($(cat "$game_log"))"
            return 0
        fi
        sleep 0.1
    done
    fail "$1: the program is still running"
}

start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    retry 50 0.1 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
}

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

# Closes $window as a window manager's close button asks, with the window
# check program $check; the program must end cleanly. $1 names the step.
close_window() {
    "$check" close "$window" || fail "$1: cannot ask the window to close"
    expect_clean_exit "$1"
}

# Sets box to a window titled Ulvaren that is not $window: a message box.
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
