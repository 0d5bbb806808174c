#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows program in a real window under Wine, on a virtual X server of
# 1366 by 768 pixels, used as a person would use it: the title as the desktop
# build draws it, Alt+Enter to full screen and back, Enter to start, Right to
# walk, a jump over the crate into the first wolf, "Game Over" in a message
# box, and OK ending the program with status 0.
# Usage: window_test.sh ULVAREN_EXE GAME_DIR LINUX_REPLAY LINUX_GAME_DIR
set -u
exe=${1:?usage: window_test.sh ULVAREN_EXE GAME_DIR LINUX_REPLAY LINUX_GAME_DIR}
game=${2:?}
replay=${3:?}
linux_game=${4:?}
screen_w=1366
screen_h=768
wine=${WINE:-wine}
# The message box's text is read from Wine's trace of it.
export WINEDEBUG=-all,trace+msgbox

# shellcheck source=../window/xvfb_session.sh
source "$(dirname "$0")/../window/xvfb_session.sh"
start_xvfb "$screen_w" "$screen_h"

shot() {  # FILE [WINDOW]
    import -window "${2:-root}" -depth 8 "$1" 2>/dev/null
}
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}
geometry_is() {
    geometry "$1" && [ "$X $Y $WIDTH $HEIGHT" = "$2" ]
}
# The number of pixels in which two pictures of one size differ.
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1
}

# The settled title as the desktop build draws it: the frame buffer after the
# fade, doubled as the window shows it.
printf 'tick 80\npaint\ndump %s\n' "$work/linux-title.ppm" >"$work/title.rep"
"$replay" --game-dir "$linux_game" "$work/title.rep" >/dev/null || fail "the desktop replay runner failed"
convert "$work/linux-title.ppm" -sample 200% "$work/linux-title.png"

start_game() {
    (cd "$game" && exec "$wine" "$exe") >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "no window named Ulvaren appeared"
    # The window with its title bar goes in the middle: the client area sits
    # lower by half the bar.
    centred() {
        geometry "$window" && [ "$X $WIDTH $HEIGHT" = "$(((screen_w - 640) / 2)) 640 400" ] &&
            [ "$Y" -ge $(((screen_h - 400) / 2)) ] && [ "$Y" -le $(((screen_h - 400) / 2 + 20)) ]
    }
    retry 50 0.2 centred ||
        fail "the client area is ${WIDTH}x${HEIGHT} at $X $Y, not 640x400 in the middle of the screen"
    windowed="$X $Y $WIDTH $HEIGHT"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
}
start_game
title_ok() {
    shot "$work/title.png" "$window" && [ "$(differing "$work/title.png" "$work/linux-title.png")" -le 40 ]
}
sleep 2.2
retry 20 0.5 title_ok ||
    fail "the settled title differs from the desktop's in $(differing "$work/title.png" "$work/linux-title.png") pixels"

# Enter starts; Right walks the hero towards the crate.
xdotool key Return
sleep 1
shot "$work/start.png" "$window"
xdotool keydown Right
sleep 1
shot "$work/walked.png" "$window"
[ "$(differing "$work/start.png" "$work/walked.png")" -gt 0 ] || fail "Right did not move the hero"
sleep 2
# A fresh run at the crate with a jump: over it and into the wolf. The box,
# named as the game's, comes over the window.
xdotool keyup Right
sleep 0.3
xdotool keydown Right
sleep 0.3
xdotool keydown Up
sleep 0.1
xdotool keyup Up
box=
for _ in $(seq 200); do
    box=$(xdotool search --onlyvisible --name '^Ulvaren$' | grep -v "^$window\$" | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
done
xdotool keyup Right
[ -n "$box" ] || fail "no message box appeared"
shot "$work/box.png" "$box"
kill -0 "$game_pid" 2>/dev/null || fail "the program ended before OK"
# OK ends the program.
xdotool key --window "$box" Return
expect_clean_exit "OK in the Game Over box" 20
grep -q "Game Over" "$work/game.log" || fail "the box did not say \"Game Over\": $(cat "$work/game.log")"

start_game

# Alt+Enter: the whole screen, the picture letterboxed (3.84 times, 1229
# pixels wide, centred); again: the window as it was.
xdotool key alt+Return
retry 50 0.1 geometry_is "$window" "0 0 $screen_w $screen_h" || fail "full screen: window at $X $Y ${WIDTH}x${HEIGHT}"
letterbox_ok() {
    shot "$work/full.png" &&
        [ "$(convert "$work/full.png" -crop 60x768+0+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] &&
        [ "$(convert "$work/full.png" -crop 60x768+1306+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] &&
        [ "$(convert "$work/full.png" -crop 200x40+583+470 -format '%[fx:maxima.r>0]' info:)" = 1 ]
}
retry 20 0.5 letterbox_ok || fail "full screen: the picture is not letterboxed"
xdotool key alt+Return
retry 50 0.1 geometry_is "$window" "$windowed" || fail "back from full screen: window at $X $Y ${WIDTH}x${HEIGHT}"

# Alt+F4 closes the window and ends the program.
xdotool key alt+F4
expect_clean_exit "Alt+F4" 20
echo "window test passed"
