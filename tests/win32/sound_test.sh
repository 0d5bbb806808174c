#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows program's sound under Wine, in a real window on a virtual X
# server, twice: with a sound device (ALSA's file output standing in for
# one), the title's tune reaches it and nothing is said; with none (Wine's
# sound drivers left out), the game says so in one line on standard error
# and plays silent. Both times Enter starts the game and Alt+F4 ends it with
# status 0.
# Usage: sound_test.sh ULVAREN_EXE GAME_DIR
set -u
exe=$(realpath "${1:?usage: sound_test.sh ULVAREN_EXE GAME_DIR}")
game=${2:?usage: sound_test.sh ULVAREN_EXE GAME_DIR}
wine=${WINE:-wine}

# shellcheck source=../window/xvfb_session.sh
source "$(dirname "$0")/../window/xvfb_session.sh"
# The sound library reads its devices from the home folder, which each run
# sets; the Wine prefix stays the one in use.
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine} WINEDEBUG=-all
start_xvfb 1024 768

differing() {
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1
}

# Usage: play NAME [VARIABLE=VALUE...]: the title, Enter, Alt+F4.
play() {
    local name=$1
    shift
    (cd "$game" && exec env "$@" "$wine" "$exe") >"$work/$name.out" 2>"$game_log" &
    game_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "$name: no window named Ulvaren appeared ($(cat "$game_log"))"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "$name: cannot focus the window"
    sleep 3
    import -window "$window" -depth 8 "$work/$name-title.png" 2>/dev/null
    # Held past a tick: a shorter tap may fall between two.
    xdotool keydown Return
    sleep 0.2
    xdotool keyup Return
    sleep 1
    import -window "$window" -depth 8 "$work/$name-play.png" 2>/dev/null
    [ "$(differing "$work/$name-title.png" "$work/$name-play.png")" -gt 1000 ] || fail "$name: Enter did not start the game"
    xdotool key alt+F4
    expect_clean_exit "$name: Alt+F4" 20
}

mkdir -p "$work/home"
printf 'pcm.!default {\n    type file\n    slave.pcm "null"\n    file "%s"\n    format "raw"\n}\n' \
    "$work/sound.raw" >"$work/home/.asoundrc"
# Through ALSA, even where a sound server runs.
play device HOME="$work/home" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winepulse.drv=d"
! grep -q 'no sound' "$game_log" || fail "with a device: $(cat "$game_log")"
[ -s "$work/sound.raw" ] || fail "with a device: nothing reached it"
# Samples other than silence: the tune.
loud=$(od -An -v -td2 -w2 "$work/sound.raw" | awk '$1 > 1000 || $1 < -1000 { n++ } END { print n + 0 }')
[ "$loud" -gt 1000 ] || fail "with a device: only silence reached it ($loud loud samples)"

play none WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winealsa.drv,winepulse.drv,wineoss.drv=d"
told=$(grep -c '^ulvaren: no sound: ' "$game_log")
[ "$told" = 1 ] || fail "without a device: told $told times: $(cat "$game_log")"
echo "sound test passed: $loud loud samples reached the device; without one: $(grep '^ulvaren: no sound' "$game_log")"
