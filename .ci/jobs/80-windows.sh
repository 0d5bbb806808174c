#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build: cross-built with MinGW-w64 and tested under Wine. Its
# unit, replay and window tests run through ctest (the window on Xvfb); the
# Windows replay runner's trace of the episode's solution must equal the
# desktop's byte for byte; the packages are made, the installer installs,
# starts and uninstalls cleanly, and the tick is measured.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends g++-mingw-w64-x86-64 wine wine64 nsis xvfb xdotool imagemagick unzip \
  libgtest-dev >/dev/null
echo "windows: packages took $((SECONDS - start)) s"

# A Wine prefix of the job's own, made while the programs build; without
# Mono and Gecko, which nothing here needs and which would be fetched.
mkdir -p build-win
export WINEPREFIX=$PWD/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 &
wineboot_pid=$!

step=$SECONDS
NATIVE_BUILD=build WIN_BUILD=build-win ULVAREN_WERROR=ON windows/build-windows.sh package
echo "windows: built in $((SECONDS - step)) s"
# Beside a busy build, wineboot has once failed without a word and left no
# prefix at all; made again alone, it comes out whole. A prefix that still
# fails fails the tests below, which say more.
wait "$wineboot_pid" || { echo "windows: the Wine prefix is made again" >&2; wineboot -i >/dev/null 2>&1 || true; }

step=$SECONDS
ctest --test-dir build-win --output-on-failure -j2
echo "windows: tests took $((SECONDS - step)) s"

# The same script through the desktop's runner and the Windows one: the same
# trace, the extended-precision sums of the jump and the death included.
same_trace() {  # NAME SCRIPT
  build/bin/ulvaren-replay --game-dir build/bin --trace "build-win/$1.linux.trace" "$2" 2>/dev/null
  wine build-win/bin/ulvaren-replay.exe --game-dir build-win/bin --trace "build-win/$1.windows.trace" "$2" 2>/dev/null
  cmp "build-win/$1.linux.trace" "build-win/$1.windows.trace"
  echo "windows: $1: the Windows trace equals the desktop's ($(wc -l <"build-win/$1.windows.trace") lines)"
}
step=$SECONDS
same_trace solution data/solution.rep
printf 'tick 3\ndown Enter\ntick 1\nup Enter\ntick 2\ndown Right\ntick 100\ndown Up\ntick 1\nup Up\ntick 300\n' \
  >build-win/death.rep
same_trace death build-win/death.rep
grep -q '"msgs":\["Game Over"\]' build-win/death.windows.trace
echo "windows: traces took $((SECONDS - step)) s"

# The portable zip holds the game, its folder and the runner.
zip=$(ls build-win/ulvaren-*-windows-x64.zip)
listing=$(unzip -l "$zip")
for file in ulvaren.exe ulvaren-replay.exe ulvaren-level.exe ulvaren-sprite.exe LEVEL1.SF! VORNACK.PIC SPRITES.NEW/ SOUNDS/ LICENSE.txt \
  README.md; do
  grep -qF "/$file" <<<"$listing" || { echo "windows: the zip leaves out $file" >&2; exit 1; }
done
ls -l build-win/ulvaren-*-windows-x64.*

# The installer in a fresh prefix: installed silently, the game started from
# the Start menu, uninstalled, and only the player's screenshot left.
step=$SECONDS
tests/win32/installer_test.sh build-win/ulvaren-*-windows-x64.exe build-win/installer-shots
echo "windows: installer test took $((SECONDS - step)) s"

# The tick of the Windows window, measured (the figures are printed, not
# judged: a shared machine's load shows in them; a made-up tick fails).
step=$SECONDS
tests/win32/pacing_run.sh build-win/bin/ulvaren-pacing.exe --ticks 300
echo "windows: tick measure took $((SECONDS - step)) s"
echo "windows: job took $((SECONDS - start)) s"
