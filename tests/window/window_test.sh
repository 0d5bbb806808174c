#!/bin/bash
# SPDX-License-Identifier: MIT
# The game in a real window, used as a person would use it, on a virtual X
# server of 1366 by 768 pixels (no window manager: centring and full screen
# are the program's own doing, and the window has no frame).
# Usage: window_test.sh ULVAREN WINDOW_CHECK [PAD_DRIVER]
set -u
ulvaren=${1:?usage: window_test.sh ULVAREN WINDOW_CHECK [PAD_DRIVER]}
check=${2:?usage: window_test.sh ULVAREN WINDOW_CHECK [PAD_DRIVER]}
pad_driver=${3:-}
screen_w=1366
screen_h=768
# The letterboxed rectangle on this screen: the picture is one line short.
full_rect="69 0 1297 767"

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb "$screen_w" "$screen_h"

# Usage: start_game FOLDER [OPTION...]
start_game() {
    local folder=$1
    shift
    (cd "$folder" && exec "$ulvaren" "$@") >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "no window named Ulvaren appeared"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
}

# Presses a start key, held past a tick (a shorter tap may fall between two
# ticks).
press_start() {
    xdotool keydown space
    sleep 0.2
    xdotool keyup space
}

# With no levels in the folder, a started game shows a box saying so, and
# the program ends once it is closed with its OK button. $1 names the step.
expect_missing_level_box() {
    retry 30 0.1 box_window || fail "$1: no message box appeared for the missing first level"
    kill -0 "$game_pid" 2>/dev/null || fail "$1: the program ended before the box was closed"
    retry 20 0.1 xdotool windowfocus --sync "$box" >/dev/null 2>&1 || fail "$1: cannot focus the message box"
    xdotool key Return
    expect_clean_exit "$1: closing the message box"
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
close_window "closing the window"

# Alt+F4 closes it as well, with no window manager to do it.
start_game "$game"
xdotool key alt+F4
expect_clean_exit "Alt+F4"

# --- the player's window options
centred_rect() {
    echo "$(((screen_w - $1) / 2)) $(((screen_h - $2) / 2)) $1 $2"
}

# Full screen from the start, letterboxed as Alt+Enter gives it; Alt+Enter
# then gives the centred 640 by 400 window.
start_game "$game" --fullscreen
retry 50 0.1 geometry_is "$window" "0 0 $screen_w $screen_h" ||
    fail "--fullscreen: window at $X $Y ${WIDTH}x${HEIGHT}"
sleep 2.2
retry 5 0.5 fullscreen_ok || fail "--fullscreen: the letterboxed picture is not as it should be"
xdotool key alt+Return
retry 50 0.1 geometry_is "$window" "$(centred_rect 640 400)" ||
    fail "--fullscreen, then Alt+Enter: window at $X $Y ${WIDTH}x${HEIGHT}"
retry 5 0.5 windowed_ok || fail "--fullscreen, then Alt+Enter: the title in the window is not as it should be"
close_window "closing the window after --fullscreen"

# Three times as large, and whole multiples in full screen: 3 on this screen,
# where the letterbox would scale by 3.84.
start_game "$game" --scale 3 --integer-scale
retry 50 0.1 geometry_is "$window" "$(centred_rect 960 600)" ||
    fail "--scale 3: window at $X $Y ${WIDTH}x${HEIGHT}"
sleep 2.2
scaled_ok() {
    screenshot "$work/scaled.ppm" && "$check" windowed "$work/scaled.ppm" "$1" "$2" 3
}
retry 5 0.5 scaled_ok "$X" "$Y" || fail "--scale 3: the title is not three times as large"
xdotool key alt+Return
retry 50 0.1 geometry_is "$window" "0 0 $screen_w $screen_h" ||
    fail "--integer-scale: full screen window at $X $Y ${WIDTH}x${HEIGHT}"
integer_ok() {
    screenshot "$work/integer.ppm" && "$check" fullscreen "$work/integer.ppm" 203 84 1163 684 &&
        "$check" windowed "$work/integer.ppm" 203 84 3
}
retry 5 0.5 integer_ok || fail "--integer-scale: the full-screen picture is not three times as large, centred"
xdotool key alt+Return
retry 50 0.1 geometry_is "$window" "$(centred_rect 960 600)" ||
    fail "--scale 3, back from full screen: window at $X $Y ${WIDTH}x${HEIGHT}"
close_window "closing the window after --scale 3"

# --- pause: caught in the middle of the fade, the title stands still under the
# caption "Ulvaren (paused)"; a start key pressed meanwhile is not seen, and
# once the pause key is pressed again the fade goes on to its end. Each
# thing that does not happen while paused is then seen to happen.
caption_is() {
    [ "$(xdotool getwindowname "$window")" = "$1" ]
}
start_game "$game"
geometry "$window"
sleep 0.6
xdotool key Pause
retry 20 0.1 caption_is "Ulvaren (paused)" || fail "pause: the caption is \"$(xdotool getwindowname "$window")\""
screenshot "$work/paused1.ppm" || fail "pause: no screenshot"
press_start
sleep 1.5
screenshot "$work/paused2.ppm" || fail "pause: no screenshot"
cmp -s "$work/paused1.ppm" "$work/paused2.ppm" || fail "pause: the picture changed while paused"
xdotool key Pause
retry 20 0.1 caption_is "Ulvaren" || fail "resumed: the caption is \"$(xdotool getwindowname "$window")\""
# In as long again as the pause was watched, the picture moves on: the game
# was able to draw in that time.
picture_moved() {
    screenshot "$work/resumed.ppm" && ! cmp -s "$work/paused2.ppm" "$work/resumed.ppm"
}
retry 15 0.1 picture_moved || fail "resumed: the picture stands still"
sleep 2.2
retry 5 0.5 windowed_ok || fail "resumed: the title did not fade in to the end"
box_window && fail "a start key pressed while paused started the game"
# A start key now is seen.
press_start
expect_missing_level_box "a start key after the pause"

# --- a gamepad: SDL's virtual one, plugged into the game by the pad driver
# and driven through a pipe. The level is one screen with a floor that draws
# nothing, so the hero, a white block, is all that shows.
if [ -n "$pad_driver" ]; then
    padgame="$work/padgame"
    mkdir -p "$padgame"
    cp "$pad_driver" "$padgame/ulvaren-pad-driver" || fail "cannot copy the pad driver"
    "$check" level "$padgame" || fail "cannot write the pad test's level"
    mkfifo "$work/pad"
    (cd "$padgame" && exec ./ulvaren-pad-driver <"$work/pad") >"$work/game.log" 2>&1 &
    game_pid=$!
    exec 4>"$work/pad"
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "pad: no window named Ulvaren appeared ($(cat "$work/game.log"))"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "pad: cannot focus the window"
    geometry "$window"
    pad() {
        echo "$*" >&4
    }
    # Sets HERO to the hero's "X Y" in the frame buffer.
    hero_at() {
        screenshot "$work/hero.ppm" && HERO=$("$check" hero "$work/hero.ppm" "$X" "$Y")
    }
    hero_is() {
        hero_at && [ "$HERO" = "$1" ]
    }
    hero_x() {
        hero_at && echo "${HERO% *}"
    }
    # The hero stands still: the same place twice, half a second apart. A
    # game too slow to draw in half a second passes this as well, so each
    # use follows a hero_moves, which shows that in such a moment he can move.
    hero_stands() {
        local first
        hero_at && first=$HERO && sleep 0.5 && hero_is "$first"
    }
    # The hero is seen in two places half a second apart.
    hero_moves() {
        local first
        hero_at && first=$HERO && sleep 0.5 && hero_at && [ "$HERO" != "$first" ]
    }
    # Where a jump from the floor of the bottom row ends: one pixel higher
    # than the start at 144.
    landed_at() {
        hero_at && [ "$HERO" = "$1 143" ]
    }
    # The way to walk next: a slow machine draws and screenshots late, and
    # the hero walks on meanwhile, so each walk goes back toward the left,
    # where the bound at x 1 stops him harmlessly, before he could come near
    # the right edge, which would end this one-screen level.
    inward() {
        hero_at || fail "pad: no hero to be seen"
        if [ "${HERO% *}" -lt 100 ]; then echo right; else echo left; fi
    }

    # Start, held past a tick, starts the game from the title.
    pad press start
    sleep 0.2
    pad release start
    retry 30 0.1 hero_is "20 144" || fail "pad: Start did not start the game (hero at ${HERO:-nowhere})"

    # The d-pad walks; let go, the hero stops.
    pad press right
    sleep 0.5
    hero_moves || fail "pad: the hero does not walk with the d-pad held (at ${HERO:-nowhere})"
    pad release right
    hero_stands || fail "pad: the hero walks on after the d-pad was let go"
    x=$(hero_x)
    [ "$x" -ge 40 ] || fail "pad: the d-pad walked the hero to x $x only"

    # A jumps.
    pad press a
    jumped() {
        hero_at && [ "${HERO#* }" -lt 144 ]
    }
    retry 20 0.05 jumped || fail "pad: A did not make the hero jump (at $HERO)"
    pad release a
    retry 40 0.1 landed_at "$x" || fail "pad: the hero jumped from x $x and did not come down there (at ${HERO:-nowhere})"

    # The stick walks past its dead zone and not within it.
    pad stick -30000
    hero_moves || fail "pad: the hero does not walk with the stick held (at ${HERO:-nowhere})"
    pad stick 0
    hero_stands || fail "pad: the hero walks on after the stick came back"
    x2=$(hero_x)
    [ "$x2" -le $((x - 10)) ] || fail "pad: the stick walked the hero from $x to $x2 only"
    pad stick 6000
    hero_stands || fail "pad: a stick within its dead zone walks the hero"
    if [ "$(inward)" = right ]; then pad stick 30000; else pad stick -30000; fi
    hero_moves || fail "pad: the stick past its dead zone does not walk the hero"
    pad stick 0
    hero_stands || fail "pad: the hero walks on after the stick came back"

    # Guide pauses and goes on like the pause key. The pad's state is read
    # between the game's events, so a press must last a moment to be seen.
    tap() {
        pad press "$1"
        sleep 0.3
        pad release "$1"
    }
    tap guide
    retry 20 0.1 caption_is "Ulvaren (paused)" || fail "pad: Guide did not pause"
    tap guide
    retry 20 0.1 caption_is "Ulvaren" || fail "pad: Guide did not go on"

    # Paused in mid-air, the hero stays there while the window is covered and
    # uncovered: the paints show the last picture and do not move the world.
    pad press a
    retry 20 0.05 jumped || fail "pause: the hero did not jump"
    # Taken before the pause: the paused picture may carry a notice.
    air_x=${HERO% *}
    xdotool key Pause
    retry 20 0.1 caption_is "Ulvaren (paused)" || fail "pause: the pause key did not pause the play"
    pad release a
    sleep 0.2
    screenshot "$work/held1.ppm" || fail "pause: no screenshot"
    for _ in 1 2 3; do
        xlogo -geometry 400x300+300+200 >/dev/null 2>&1 &
        cover_pid=$!
        timeout 10 xdotool search --sync --onlyvisible --name '^xlogo$' >/dev/null
        kill "$cover_pid" 2>/dev/null
        wait "$cover_pid" 2>/dev/null
        sleep 0.2
    done
    sleep 0.2
    screenshot "$work/held2.ppm" || fail "pause: no screenshot"
    cmp -s "$work/held1.ppm" "$work/held2.ppm" || fail "pause: the hero moved while paused"
    xdotool key Pause
    retry 20 0.1 caption_is "Ulvaren" || fail "pause: the pause key did not go on"
    # In about as long as the pause was watched, the hero is seen in two
    # places: the game was able to move him in such a span.
    retry 10 0.1 hero_at || fail "pause: no hero to be seen after the pause"
    resumed_at=$HERO
    moved_from() {
        hero_at && [ "$HERO" != "$1" ]
    }
    retry 10 0.1 moved_from "$resumed_at" || fail "pause: the hero stands in the air after the pause (at $HERO)"
    retry 40 0.1 landed_at "$air_x" || fail "pause: the hero did not come down after the pause (at ${HERO:-nowhere})"

    # The window losing the focus lets go of what the keyboard holds, and of
    # what the pad holds: the walking hero stops where he is. Each is tried
    # alone, since either's release clears the one walking key both hold.
    xlogo -geometry 100x100+0+0 >/dev/null 2>&1 &
    other_pid=$!
    other=$(timeout 10 xdotool search --sync --onlyvisible --name '^xlogo$' | head -n1)
    [ -n "$other" ] || fail "focus: no other window to switch to"
    walk_then_switch() {
        local what=$1 hold=$2 let_go=$3
        retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "focus: cannot focus the game"
        # SDL takes a moment to count the window as focused, and reads no
        # pad press before.
        sleep 0.5
        $hold
        retry 5 0.1 hero_moves || fail "focus: the hero does not walk with the $what held"
        retry 20 0.1 xdotool windowfocus --sync "$other" >/dev/null 2>&1 || fail "focus: cannot focus the other window"
        sleep 0.2
        hero_stands || fail "focus: the hero walks on with the $what held after the window lost the focus"
        $let_go
        retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "focus: cannot focus the game again"
        hero_stands || fail "focus: the hero walks again once the window has the focus back"
    }
    way=$(inward)
    walk_then_switch keyboard "xdotool keydown ${way^}" "xdotool keyup ${way^}"
    way=$(inward)
    walk_then_switch pad "pad press $way" "pad release $way"
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "focus: cannot focus the game again"

    # Back is Escape: the game ends.
    box_window && fail "pad: a message box is open (the hero at ${HERO:-nowhere} may have left the screen)"
    pad press back
    expect_clean_exit "Back on the pad"
    exec 4>&-
fi

# Escape does nothing on the title screen: the program goes on, and a start
# key after it (held past a tick) starts the game, which finds no first
# level: a box titled Ulvaren says so, and once it is closed with its OK
# button the program ends.
start_game "$game"
xdotool key Escape
press_start
expect_missing_level_box "a start key after Escape on the title"

echo "real window: all checks passed"
