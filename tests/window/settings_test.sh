#!/bin/bash
# SPDX-License-Identifier: MIT
# The player's settings file, bound keys, the pause and notices over the
# picture, the window's class and icon, a resized window and the title after
# a game, in a real window on a virtual X server of 1366 by 768 pixels.
# Usage: settings_test.sh ULVAREN WINDOW_CHECK
set -u
ulvaren=${1:?usage: settings_test.sh ULVAREN WINDOW_CHECK}
check=${2:?usage: settings_test.sh ULVAREN WINDOW_CHECK}
screen_w=1366
screen_h=768

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb "$screen_w" "$screen_h"
export XDG_PICTURES_DIR="$work/pictures"
mkdir -p "$XDG_PICTURES_DIR" "$XDG_CONFIG_HOME/ulvaren"
settings="$XDG_CONFIG_HOME/ulvaren/settings.ini"

# Two game folders with the title picture: one without levels, one with a
# level of one screen where the hero, a white block, stands on an unseen
# floor (with "gap", he falls through it at once and dies).
title_game="$work/title"
level_game="$work/level"
gap_game="$work/gap"
icon="$(dirname "$ulvaren")/SPRITES.NEW/ulvaren-icon.IMG"
[ -f "$icon" ] || fail "no icon sprite beside the program: $icon"
for folder in "$title_game" "$level_game" "$gap_game"; do
    mkdir -p "$folder/SPRITES.NEW"
    cp "$ulvaren" "$folder/ulvaren" || fail "cannot copy the program"
    cp "$icon" "$folder/SPRITES.NEW/" || fail "cannot copy the icon"
    "$check" picture "$folder/VORNACK.PIC" || fail "cannot write the title picture"
done
"$check" level "$level_game" || fail "cannot write the level"
"$check" level "$gap_game" gap || fail "cannot write the level with a gap"

# Usage: start_game FOLDER [OPTION...]
start_game() {
    local folder=$1
    shift
    (cd "$folder" && exec ./ulvaren "$@") >"$work/game.out" 2>"$game_log" &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "no window named Ulvaren appeared ($(cat "$game_log"))"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
    geometry "$window"
}

caption_is() {
    [ "$(xdotool getwindowname "$window")" = "$1" ]
}

# A key held past a tick: a shorter tap may fall between two ticks.
press() {
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
}

centred_rect() {
    echo "$(((screen_w - $1) / 2)) $(((screen_h - $2) / 2)) $1 $2"
}

# Sets HERO to the hero's "X Y" in the frame buffer, the window scaled $1 times.
hero_at() {
    screenshot "$work/hero.ppm" && HERO=$("$check" hero "$work/hero.ppm" "$X" "$Y" "${1:-2}")
}
hero_is() {
    hero_at "${2:-2}" && [ "$HERO" = "$1" ]
}
in_the_air() {
    hero_at "${1:-2}" && [ "${HERO#* }" -lt 144 ]
}

# Pixels of colour $3 in the client area of shot $1 in its rectangle $2
# ("WxH+X+Y").
count_colour() {
    convert "$1" -crop "$2" +repage -fill '#010203' -opaque "$3" -fill black +opaque '#010203' \
        -fill white -opaque '#010203' -format '%[fx:round(mean*w*h)]' info:
}

# --- a settings file with scale 3 and a jump key of its own
cat >"$settings" <<'EOF'
[window]
scale = 3
[keys]
jump = W
EOF
start_game "$level_game"
geometry_is "$window" "$(centred_rect 960 600)" || fail "scale 3 from the file: window at $X $Y ${WIDTH}x${HEIGHT}"
press Return
retry 30 0.1 hero_is "20 144" 3 || fail "bound keys: Return did not start the game (hero at ${HERO:-nowhere})"
# Up held leaves him standing; W, pressed while Up is still held, shows the
# game was ticking all along and takes him up.
xdotool keydown Up
sleep 0.6
hero_is "20 144" 3 || fail "bound keys: Up jumps, though jump is bound to W alone (hero at $HERO)"
xdotool keydown w
retry 20 0.05 in_the_air 3 || fail "bound keys: W did not make the hero jump (hero at $HERO)"
xdotool keyup w
xdotool keyup Up
[ ! -s "$game_log" ] || fail "a sound settings file was complained of: $(cat "$game_log")"
close_window "closing the window with settings"

# The command line overrides the file for one run.
start_game "$title_game" --scale 1
geometry_is "$window" "$(centred_rect 320 200)" || fail "--scale 1 over the file: window ${WIDTH}x${HEIGHT}"
close_window "closing the window after --scale 1"

# --- a damaged file: one line naming the file, the line and the key; the
# default for what is bad; the file left as it was.
printf '[window]\nscale = 9\n' >"$settings"
cp "$settings" "$work/damaged.ini"
start_game "$title_game"
geometry_is "$window" "$(centred_rect 640 400)" || fail "damaged file: window ${WIDTH}x${HEIGHT}, not the default"
[ "$(wc -l <"$game_log")" -eq 1 ] || fail "damaged file: not one line on standard error: $(cat "$game_log")"
grep -q "^ulvaren: $settings:2: \[window\] scale: \"9\" is not a whole number from 1 to 8; the default is used$" \
    "$game_log" || fail "damaged file: the line does not name the file, line and key: $(cat "$game_log")"
close_window "closing the window after a damaged file"
cmp -s "$settings" "$work/damaged.ini" || fail "the damaged settings file was rewritten"

# --write-settings writes every key, the command line's choices included,
# through a temporary file, and the game reads it back without a word.
(cd "$title_game" && ./ulvaren --write-settings --scale 4) >"$work/written.out" 2>"$game_log" ||
    fail "--write-settings failed: $(cat "$game_log")"
[ "$(cat "$work/written.out")" = "$settings" ] || fail "--write-settings printed $(cat "$work/written.out")"
grep -q '^scale = 4$' "$settings" || fail "--write-settings did not keep --scale 4"
grep -q '^jump = Up$' "$settings" || fail "--write-settings has no default jump key"
[ "$(find "$XDG_CONFIG_HOME/ulvaren" -type f | wc -l)" -eq 1 ] || fail "--write-settings left files behind"
rm "$settings"

# --- no settings file: the window the game has always had. Pause dims the
# picture under "Paused" and its keys; P pauses as the pause key does.
start_game "$title_game"
geometry_is "$window" "$(centred_rect 640 400)" || fail "no settings: window ${WIDTH}x${HEIGHT}"
client="640x400+$X+$Y"
sleep 2.2
screenshot "$work/title.ppm" || fail "no screenshot"
xdotool key p
retry 20 0.1 caption_is "Ulvaren (paused)" || fail "P did not pause"
sleep 0.3
screenshot "$work/paused.ppm" || fail "no screenshot"
# Dimmed, every pixel that is not black changes.
convert "$work/title.ppm" -crop "$client" +repage "$work/title-client.ppm"
convert "$work/paused.ppm" -crop "$client" +repage "$work/paused-client.ppm"
lit=$((640 * 400 - $(count_colour "$work/title.ppm" "$client" black)))
changed=$(compare -metric AE "$work/title-client.ppm" "$work/paused-client.ppm" null: 2>&1)
[ "$lit" -gt 1000 ] && [ "$changed" -ge "$lit" ] ||
    fail "pause: the picture is not dimmed ($changed pixels changed of $lit lit)"
# Dimmed, nothing of the picture stays white: what is white is the text.
text=$(count_colour "$work/paused.ppm" "$client" white)
[ "$text" -gt 300 ] || fail "pause: no text over the picture ($text white pixels)"
xdotool key Pause
retry 20 0.1 caption_is "Ulvaren" || fail "the pause key did not go on"
sleep 0.3
screenshot "$work/resumed.ppm" || fail "no screenshot"
cmp -s "$work/title.ppm" "$work/resumed.ppm" || fail "the picture is not the same after the pause"

# F12 shows its notice over the picture for a moment; the saved picture
# has none of it.
band="640x24+$X+$Y"
plain=$(count_colour "$work/title.ppm" "$band" black)
xdotool key F12
sleep 0.2
screenshot "$work/notice.ppm" || fail "no screenshot"
[ "$(count_colour "$work/notice.ppm" "$band" black)" -lt $((plain - 100)) ] || fail "F12: no notice over the picture"
sleep 1.5
screenshot "$work/after.ppm" || fail "no screenshot"
[ "$(count_colour "$work/after.ppm" "$band" black)" -eq "$plain" ] || fail "F12: the notice stays"
grep -q "^$XDG_PICTURES_DIR/Ulvaren/ulvaren-.*\.png$" "$work/game.out" || fail "F12: no path printed"
saved=$(head -n1 "$work/game.out")
convert "$saved" -scale 200% "$work/saved.ppm" || fail "F12: the saved picture cannot be read"
convert "$work/after.ppm" -crop "$client" +repage "$work/clean.ppm"
differ=$(compare -metric AE "$work/saved.ppm" "$work/clean.ppm" null: 2>&1)
[ "$differ" = "0" ] || fail "F12: the saved picture differs from the picture without notice ($differ pixels)"

# The window carries the desktop entry's id as its class.
xprop -id "$window" WM_CLASS | grep -q '= "io.github.ulvaren.Ulvaren", "io.github.ulvaren.Ulvaren"$' ||
    fail "WM_CLASS is $(xprop -id "$window" WM_CLASS)"
grep -q '^StartupWMClass=io.github.ulvaren.Ulvaren$' "$(dirname "$0")/../../data/io.github.ulvaren.Ulvaren.desktop" ||
    fail "the desktop file's StartupWMClass is not its id"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no 64 px icon"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32 px icon"

# Resized wider, the picture keeps its shape in the middle, black bars beside.
xdotool windowsize "$window" 1000 400
retry 50 0.1 geometry_is "$window" "$X $Y 1000 400" || fail "resize: window ${WIDTH}x${HEIGHT}"
resized_ok() {
    screenshot "$work/resized.ppm" && "$check" windowed "$work/resized.ppm" $((X + 180)) "$Y" &&
        [ "$(count_colour "$work/resized.ppm" "180x400+$X+$Y" black)" -eq 72000 ] &&
        [ "$(count_colour "$work/resized.ppm" "180x400+$((X + 820))+$Y" black)" -eq 72000 ]
}
retry 20 0.5 resized_ok || fail "resize: the picture is not letterboxed in the window"
close_window "closing the resized window"

# --- Escape while paused ends the game as it does in play.
start_game "$level_game"
press Return
retry 30 0.1 hero_is "20 144" || fail "pause in play: the game did not start"
xdotool key Pause
retry 20 0.1 caption_is "Ulvaren (paused)" || fail "pause in play: the pause key did not pause"
xdotool key Escape
expect_clean_exit "Escape while paused"

# --- with "title" for the end of a game, OK on "Game Over" shows the title
# again with the game started afresh, and Enter starts level 1.
printf '[game]\nend = title\n' >"$settings"
game_over_then_title() {
    retry 100 0.1 box_window || fail "$1: no \"Game Over\" box"
    retry 20 0.1 xdotool windowfocus --sync "$box" >/dev/null 2>&1 || fail "$1: cannot focus the box"
    xdotool key Return
    sleep 0.5
    kill -0 "$game_pid" 2>/dev/null || fail "$1: the program ended after the box"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "$1: cannot focus the window"
    geometry "$window"
    sleep 2.2
    title_ok() {
        screenshot "$work/again.ppm" && "$check" windowed "$work/again.ppm" "$X" "$Y"
    }
    retry 10 0.5 title_ok || fail "$1: the title is not shown again"
}
# The hero stands where no floor is until he moves: a jump takes him down.
fall() {
    press Return
    retry 30 0.1 hero_at || fail "$1: Return did not start the game"
    press Up
}
start_game "$gap_game"
fall "first game"
game_over_then_title "first game"
fall "second game"
game_over_then_title "second game"
close_window "closing the window on the title again"

echo "settings window: all checks passed"
