#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build: cross-built with MinGW-w64 and tested under Wine. Its
# unit, replay and window tests run through ctest (the window on Xvfb); the
# Windows replay runner's trace of the episode's solution must equal the
# desktop's byte for byte; and the installer installs silently, the installed
# game starts, and the uninstaller leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends g++-mingw-w64-x86-64 wine64 nsis xvfb xdotool imagemagick \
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
wait "$wineboot_pid"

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

# The installer, silently: installed, started, uninstalled.
step=$SECONDS
installer=$(ls build-win/ulvaren-*-windows-x64.exe)
target="$WINEPREFIX/drive_c/Ulvaren"
wine "$installer" /S '/D=C:\Ulvaren'
for file in ulvaren.exe ulvaren-replay.exe LEVEL1.SF! VORNACK.PIC SPRITES.NEW LICENSE.txt README.md; do
  [[ -e $target/$file ]] || { echo "windows: the installer left out $file" >&2; exit 1; }
done
menu=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Ulvaren' -type d | head -n1)
[[ -n $menu && -e "$menu/Ulvaren.lnk" ]] || { echo "windows: no Start menu entry" >&2; exit 1; }
version=$(wine 'C:\Ulvaren\ulvaren.exe' --version)
[[ $version == "ulvaren "* ]] || { echo "windows: the installed game said \"$version\"" >&2; exit 1; }
wine 'C:\Ulvaren\ulvaren-replay.exe' --game-dir 'C:\Ulvaren' --trace build-win/installed.trace data/solution.rep
cmp build-win/installed.trace build-win/solution.linux.trace
# The uninstaller copies itself away and finishes on its own.
wine "$target/Uninstall.exe" /S
for _ in $(seq 100); do
  [[ -e $target ]] || break
  sleep 0.2
done
if [[ -e $target || -e $menu ]]; then
  echo "windows: the uninstaller left behind:" >&2
  find "$target" "$menu" >&2
  exit 1
fi
echo "windows: installed, started and uninstalled in $((SECONDS - step)) s"
unzip -l build-win/ulvaren-*-windows-x64.zip | tail -1
echo "windows: job took $((SECONDS - start)) s"
