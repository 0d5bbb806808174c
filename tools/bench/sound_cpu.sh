#!/bin/bash
# SPDX-License-Identifier: MIT
# The window's processor time with and without sound, side by side: two games
# on the same virtual X server at the same time, one with SDL's disk driver
# mixing into /dev/null (the title tune plays throughout, so the mixer never
# rests), one with no sound device at all. Prints each one's share of a core.
# Usage: sound_cpu.sh ULVAREN [SECONDS]
set -u
ulvaren=$(realpath "${1:?usage: sound_cpu.sh ULVAREN [SECONDS]}")
seconds=${2:-20}
folder=$(cd "$(dirname "$ulvaren")" && pwd)

# shellcheck source=../../tests/window/xvfb_session.sh
source "$(dirname "$0")/../../tests/window/xvfb_session.sh"
start_xvfb 1600 900

(cd "$folder" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null exec "$ulvaren") >"$work/with.log" 2>&1 &
with=$!
(cd "$folder" && SDL_AUDIODRIVER=none exec "$ulvaren") >"$work/without.log" 2>&1 &
without=$!
game_pid=$without
sleep 3

ticks() {  # user + system clock ticks of process $1
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}
hz=$(getconf CLK_TCK)
with0=$(ticks "$with")
without0=$(ticks "$without")
sleep "$seconds"
with1=$(ticks "$with")
without1=$(ticks "$without")
kill "$with" "$without" 2>/dev/null
wait "$with" "$without" 2>/dev/null
game_pid=
awk -v a=$((with1 - with0)) -v b=$((without1 - without0)) -v s="$seconds" -v hz="$hz" 'BEGIN {
    printf "with sound:    %.2f %% of a core\n", 100 * a / hz / s
    printf "without sound: %.2f %% of a core\n", 100 * b / hz / s
    printf "difference:    %.2f %% of a core\n", 100 * (a - b) / hz / s
}'
