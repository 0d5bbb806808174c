#!/bin/bash
# SPDX-License-Identifier: MIT
# The installer under Wine, used as a player uses it: a silent install, a
# settings file written in the player's application data and edited, the game
# started from its Start menu entry (its title comes up, the screenshot key
# bound in the file saves a screenshot, the quit key brings the title back as
# the file asks), a silent uninstall, and then nothing left of the game but
# what the player made, the screenshot and the settings: no file, no folder,
# no shortcut, no registry entry.
# The test makes a Wine prefix of its own, a fresh Windows with a home folder
# of its own (Wine's pictures folder is the home folder), and removes both.
# Usage: installer_test.sh INSTALLER [SHOTS_DIR]
# SHOTS_DIR, when given, keeps a picture of the installed game's window.
set -u
installer=$(realpath "${1:?usage: installer_test.sh INSTALLER [SHOTS_DIR]}")
shots=${2:-}
wine=${WINE:-wine}

# shellcheck source=../window/xvfb_session.sh
source "$(dirname "$0")/../window/xvfb_session.sh"
# Without Mono and Gecko, which nothing here needs and which would be
# fetched, and without Wine's copies of Start menu entries in the Linux
# desktop's menu, which are Wine's and which no uninstaller removes.
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
prefix=$WINEPREFIX
mkdir -p "$HOME"
# The prefix's programs end with the test.
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
start_xvfb 1024 768
[ -z "$shots" ] || mkdir -p "$shots"
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a prefix"

unix_path() {
    "$wine" winepath -u "$1" 2>/dev/null
}
# Every file and folder in the prefix's drive and the home folder, and every
# registry key, without the temporary folders, which the system empties
# itself (the uninstaller's copy of itself waits there to be removed at the
# next start), and without Wine's record of the sound devices, which it
# makes when a program first plays sound and Windows has from the start.
snapshot() {
    {
        (cd "$prefix/drive_c" && find . -path '*/Temp' -prune -o -path './windows/temp' -prune -o -print)
        (cd "$HOME" && find . | sed 's|^\.|~|')
        grep -h '^\[' "$prefix/system.reg" "$prefix/user.reg" | cut -d']' -f1 |
            grep -v -e '\\\\MMDevices\\\\' -e '^\[Software\\\\Wine\\\\Drivers'
    } | sort
}
# Waits for every program of the prefix to end and the registry to be saved.
settle() {
    wineserver -w
}

settle
snapshot >"$work/before.txt"

# The installer without a question; it installs for all users, as the
# administrator Wine's user is.
"$wine" "$installer" /S || fail "the silent install failed with status $?"
settle
folder=$(unix_path 'C:\Program Files\Ulvaren')
for file in ulvaren.exe ulvaren-replay.exe ulvaren-level.exe ulvaren-sprite.exe LEVEL1.SF! VORNACK.PIC SPRITES.NEW SOUNDS \
    LICENSE.txt README.md Uninstall.exe; do
    [ -e "$folder/$file" ] || fail "the install leaves out $file: $(ls "$folder" 2>&1)"
done
link=$(find "$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')" -path '*/Ulvaren/Ulvaren.lnk')
[ -n "$link" ] || fail "no Start menu entry"
grep -q '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Ulvaren' "$prefix/system.reg" ||
    fail "no entry in the system's list of installed programs"

# The settings file where Windows programs keep theirs, written by the game,
# then edited as a player would: the screenshot on F11 instead of F12, and
# the title again after a game.
written=$("$wine" "$folder/ulvaren.exe" --write-settings | tr -d '\r')
settings=$(unix_path "C:\\users\\$(id -un)\\AppData\\Roaming\\Ulvaren\\settings.ini")
[ "$(unix_path "$written")" = "$settings" ] || fail "--write-settings wrote \"$written\", not $settings"
sed -i -e 's/^screenshot = F12/screenshot = F11/' -e 's/^end = quit/end = title/' "$settings"
grep -q '^screenshot = F11' "$settings" && grep -q '^end = title' "$settings" ||
    fail "the written settings file is not as expected: $(cat "$settings")"

# The game from its Start menu entry: the window with the settled title, then
# F12, which no longer saves a screenshot, and Enter; in play F11, which does,
# and Escape, after which the title comes back; then Alt+F4.
"$wine" start /wait /unix "$link" >"$game_log" 2>&1 &
game_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
[ -n "$window" ] || fail "the installed game showed no window"
retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
sleep 2.5
import -window "$window" -depth 8 "$work/title.png" 2>/dev/null || fail "cannot take a picture of the window"
# The title's name in red, the rest dark: the title is up.
[ "$(convert "$work/title.png" -format '%[fx:maxima.r>0.5]' info:)" = 1 ] || fail "the window shows no title"
[ -z "$shots" ] || cp "$work/title.png" "$shots/installed-title.png"
pictures=$(unix_path "C:\\users\\$(id -un)\\Pictures\\Ulvaren")
# A game started and ended with the quit key: the title again, not the end.
# Each key is held past a tick: a shorter tap may fall between two.
press() {
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
}
shots_made() {
    find -L "$pictures" -name 'ulvaren-*.png' 2>/dev/null | wc -l
}
# F12, then Enter. The game takes its keys in order and saves a screenshot
# as the key comes: once Enter is seen to have started the game, F12 has
# been taken, and had it saved a screenshot, the file would be there.
xdotool key F12
press Return
game_started() {
    import -window "$window" -depth 8 "$work/play.png" 2>/dev/null &&
        [ "$(compare -metric AE "$work/title.png" "$work/play.png" null: 2>&1 | cut -d' ' -f1)" -gt 1000 ]
}
retry 20 0.5 game_started || fail "Enter did not start the game"
[ "$(shots_made)" = 0 ] || fail "F12 saved a screenshot though the settings bind the screenshot to F11"
# F11, then Escape: the screenshot there once the title is back is F11's,
# made after the press, and the only one.
touch "$work/before-f11"
xdotool key F11
press Escape
sleep 2.5
# The program is the window: the start command that launched it through the
# shortcut need not wait for it.
xdotool getwindowname "$window" >/dev/null 2>&1 ||
    fail "the quit key ended the program though the settings ask for the title"
title_again() {
    import -window "$window" -depth 8 "$work/again.png" 2>/dev/null &&
        [ "$(compare -metric AE "$work/title.png" "$work/again.png" null: 2>&1 | cut -d' ' -f1)" -le 40 ]
}
retry 20 0.5 title_again || fail "the title did not come back after the quit key"
made() {
    made=$(find -L "$pictures" -name 'ulvaren-*.png' -newer "$work/before-f11" 2>/dev/null | head -n1)
    [ -n "$made" ]
}
made && [ "$(shots_made)" = 1 ] || fail "F11 saved no screenshot in $pictures, or not F11 alone: $(ls "$pictures" 2>&1)"
xdotool key alt+F4
window_gone() {
    ! xdotool getwindowname "$window" >/dev/null 2>&1
}
retry 100 0.2 window_gone || fail "Alt+F4 did not close the installed game"
expect_clean_exit "Alt+F4 in the installed game" 20
# The program file is free once the last of the prefix's programs has gone.
timeout 60 wineserver -w || fail "the prefix's programs did not end"

# The uninstaller as the list of installed programs names it, silent.
"$wine" "$folder/Uninstall.exe" /S || fail "the silent uninstall failed with status $?"
settle
[ ! -e "$folder" ] || fail "the game's folder is still there: $(ls -R "$folder")"
snapshot >"$work/after.txt"
left=$(comm -13 "$work/before.txt" "$work/after.txt")
# Only the screenshot and the settings, and the folders that hold them, may
# be new.
made_here="~/$(realpath --relative-to="$HOME" "$made")"
settings_here="./$(realpath --relative-to="$prefix/drive_c" "$settings")"
unexpected=$(grep -v -x -F -e "$made_here" -e "$(dirname "$made_here")" -e "$settings_here" \
    -e "$(dirname "$settings_here")" <<<"$left")
[ -z "$unexpected" ] || fail "left behind after uninstalling: $unexpected"
[ -f "$made" ] && [ -f "$settings" ] || fail "uninstalling took the player's screenshot or settings"
echo "installer test passed: installed, played, uninstalled; left: $made_here"
