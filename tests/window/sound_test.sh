#!/bin/bash
# SPDX-License-Identifier: MIT
# The game's sound in a real window, on a virtual X server, written by SDL's
# disk driver to a file of raw samples as they would reach a speaker: silence
# until the first jump and the jump's sound after it; --mute and the M key
# keep it silent; no sound device at all is one line on standard error and
# the game plays on.
# Usage: sound_test.sh ULVAREN
# Exit status 77 (skipped) when the episode was not built beside ULVAREN.
set -u
ulvaren=${1:?usage: sound_test.sh ULVAREN}
episode=$(dirname "$ulvaren")
[ -f "$episode/LEVEL1.SF!" ] && [ -f "$episode/SOUNDS/JUMP.WAV" ] ||
    { echo "no episode with sounds beside $ulvaren: skipped"; exit 77; }

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1024 768

# The episode with the jump's sound alone: no tune, no start sound, so the
# first sound heard is the jump's.
game="$work/game"
mkdir -p "$game/SOUNDS"
cp -r "$episode"/LEVEL* "$episode/SPRITES.NEW" "$ulvaren" "$game/" || fail "cannot copy the episode"
cp "$episode/SOUNDS/JUMP.WAV" "$game/SOUNDS/" || fail "cannot copy the jump's sound"
cp "$episode/VORNACK.PIC" "$game/" 2>/dev/null
audio="$work/audio.raw"

start_game() {
    rm -f "$audio"
    (cd "$game" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" exec ./ulvaren "$@") >"$game_log" 2>&1 &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
    [ -n "$window" ] || fail "no window named Ulvaren appeared ($(cat "$game_log"))"
    retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
}

hold() {
    xdotool keydown "$1"
    sleep "${2:-0.2}"
    xdotool keyup "$1"
}

# The byte offset of the first sample of the file louder than a whisper
# from byte $1 on (16-bit samples at 22050 a second), or nothing.
first_loud() {
    od -An -v -t d2 -w2 -j "$1" "$audio" | awk -v from="$1" \
        '{ v = $1 < 0 ? -$1 : $1; if (v > 1000) { print from + 2 * (NR - 1); exit } }'
}

size_of() {
    stat -c %s "$audio" 2>/dev/null || echo 0
}

# Held for a while: a tap between two ticks is not seen on a busy machine.
quit_game() {
    hold Escape 0.3
    expect_clean_exit "$1" 10
}

# --- start, wait, jump: silent before, loud right after.
start_game
sleep 0.5
hold Return
sleep 0.5
before=$(size_of)
[ "$before" -gt 0 ] || fail "the disk driver wrote nothing ($(cat "$game_log"))"
[ -z "$(first_loud 0)" ] || fail "a sound before the first jump"
hold Up
sleep 0.5
loud=$(first_loud 0)
[ -n "$loud" ] || fail "no sound after the jump"
[ "$loud" -ge "$before" ] || fail "the sound came before the jump key"
echo "jump: heard $(( (loud - before) * 1000 / 44100 )) ms after the key was sent (ticks, X and the buffer included)"
quit_game "jump"
grep -q 'no sound' "$game_log" || fail "the sounds left out are not named ($(cat "$game_log"))"

# --- --mute: the device plays, silent.
start_game --mute
sleep 0.5
hold Return
sleep 0.3
hold Up
sleep 0.5
[ "$(size_of)" -gt 0 ] || fail "--mute: the disk driver wrote nothing"
[ -z "$(first_loud 0)" ] || fail "--mute: a sound was heard"
# M unmutes: the next jump is heard.
hold m 0.1
sleep 1.5
mark=$(size_of)
hold Up
sleep 0.5
[ -n "$(first_loud "$mark")" ] || fail "--mute then M: the jump is not heard"
quit_game "--mute"

# --- M mutes on the title screen, and the game stays silent.
start_game
sleep 0.3
hold m 0.1
hold Return
sleep 0.3
hold Up
sleep 0.5
[ -z "$(first_loud 0)" ] || fail "M: a sound was heard while muted"
quit_game "M"

# --- no sound device: one line on standard error, no box, the game plays.
(cd "$game" && SDL_AUDIODRIVER=no-such-driver exec ./ulvaren) >"$game_log" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1)
[ -n "$window" ] || fail "no device: no window named Ulvaren appeared ($(cat "$game_log"))"
retry 20 0.1 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
sleep 0.3
[ "$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)" -eq 1 ] || fail "no device: another window opened"
hold Return
sleep 0.3
quit_game "no device"
[ "$(grep -c . "$game_log")" -eq 1 ] && grep -q '^ulvaren: no sound: ' "$game_log" ||
    fail "no device: not one line on standard error: $(cat "$game_log")"
echo "sound: all checks passed"
