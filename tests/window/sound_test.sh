#!/bin/bash
# SPDX-License-Identifier: MIT
# The game's sound in a real window, on a virtual X server, written by SDL's
# disk driver to a file of raw samples as they would reach a speaker: silence
# until the first jump and the jump's sound after it; --mute and the M key
# keep it silent; no sound device at all is one line on standard error and
# the game plays on.
# Usage: sound_test.sh ULVAREN with-sounds|without-sounds
# With with-sounds the build makes the episode and its sounds beside ULVAREN,
# and their absence fails the test; without-sounds skips it (exit status 77).
set -u
usage="usage: sound_test.sh ULVAREN with-sounds|without-sounds"
ulvaren=${1:?$usage}
made=${2:?$usage}
episode=$(dirname "$ulvaren")
if [ ! -f "$episode/LEVEL1.SF!" ] || [ ! -f "$episode/SOUNDS/JUMP.WAV" ]; then
    case "$made" in
    with-sounds)
        echo "FAIL: the build makes the episode and its sounds, but $episode holds no LEVEL1.SF! and SOUNDS/JUMP.WAV" >&2
        exit 1
        ;;
    without-sounds)
        echo "no episode with sounds beside $ulvaren: skipped"
        exit 77
        ;;
    *)
        echo "$usage" >&2
        exit 2
        ;;
    esac
fi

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

# M unmutes: the next jump, once he has landed, is heard. $1 names the step.
unmute_and_jump() {
    hold m 0.1
    sleep 1.5
    local mark
    mark=$(size_of)
    hold Up
    sleep 0.5
    [ -n "$(first_loud "$mark")" ] || fail "$1: the jump is not heard"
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
unmute_and_jump "--mute then M"
quit_game "--mute"

# --- M mutes on the title screen, and the game stays silent: the device
# goes on taking samples while he jumps, the recording shows the jump's key
# reached the game, and M again brings the next jump's sound.
recording="$work/m.rec"
start_game --record "$recording"
sleep 0.3
hold m 0.1
hold Return
sleep 0.3
mark=$(size_of)
hold Up
sleep 0.5
# Half a second at 22050 samples of 2 bytes is 22050 bytes; a third of it
# leaves room for a busy machine.
[ $(($(size_of) - mark)) -gt 7000 ] || fail "M: no audio was written while he jumped ($(cat "$game_log"))"
[ -z "$(first_loud 0)" ] || fail "M: a sound was heard while muted"
unmute_and_jump "M twice"
quit_game "M"
[ "$(grep -c '^down Up$' "$recording")" -eq 2 ] || fail "M: the game did not get both jumps ($(cat "$recording"))"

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
