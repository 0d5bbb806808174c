#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package as a user meets it: built with CPack from the tested
# build, installed with apt-get (which resolves its dependencies), the game
# started from a folder of no importance under a virtual X server until its
# title shows, each tool's --help, and a removal that leaves no file behind.
set -euo pipefail
start=$SECONDS
source_dir=$(pwd)
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

sudo apt-get install -y dpkg-dev xvfb xdotool x11-utils imagemagick >/dev/null

# The package is made from the tested build; its files are staged and the
# .deb written in a folder of this job's own.
(cd build && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/ulvaren_*.deb)
dpkg-deb --info "$deb"
echo "package: $(du -h "$deb" | cut -f1)"

if dpkg -s ulvaren >/dev/null 2>&1; then
  sudo dpkg -r ulvaren >/dev/null
fi
(cd "$work/package" && sudo apt-get install -y "./$(basename "$deb")")
dpkg -L ulvaren | while read -r path; do if [ -f "$path" ]; then echo "$path"; fi; done > "$work/files"
echo "installed $(wc -l < "$work/files") files"
grep -qx /usr/games/ulvaren "$work/files" || fail "no launcher in /usr/games"

# The game, started by its launcher from an empty folder, on a virtual screen.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && SDL_AUDIODRIVER=dummy exec /usr/games/ulvaren) >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Ulvaren$' | head -n1) || true
[ -n "$window" ] || fail "no window named Ulvaren appeared: $(cat "$work/game.log")"
# The texts fade in over about two seconds.
sleep 3
import -window "$window" -depth 8 "$work/title.png"
if [ -n "${ULVAREN_KEEP_TITLE:-}" ]; then cp "$work/title.png" "$ULVAREN_KEEP_TITLE"; fi
# The title picture stands in the upper half of the window, the texts below:
# both must show something other than black.
picture=$(convert "$work/title.png" -crop 400x144+120+80 +repage -format '%[fx:maxima.intensity]' info:)
texts=$(convert "$work/title.png" -crop 640x130+0+230 +repage -format '%[fx:maxima.intensity]' info:)
echo "title: picture brightest $picture, texts brightest $texts"
awk -v p="$picture" -v t="$texts" 'BEGIN { exit !(p > 0.1 && t > 0.1) }' \
  || fail "the title is not all there (picture $picture, texts $texts): $(cat "$work/game.log")"
if [ -s "$work/game.log" ]; then
  fail "the installed game complains: $(cat "$work/game.log")"
fi
xdotool key --window "$window" Escape >/dev/null 2>&1 || true
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=

for tool in ulvaren-sprite ulvaren-level ulvaren-sound ulvaren-replay; do
  "$tool" --help | head -n1
done
ulvaren-level check /usr/lib/games/ulvaren | tail -n1

sudo dpkg -r ulvaren
left=$(while read -r path; do if [ -e "$path" ]; then echo "$path"; fi; done < "$work/files")
[ -z "$left" ] || fail "files left after removal: $left"
[ ! -e /usr/lib/games/ulvaren ] || fail "/usr/lib/games/ulvaren left after removal"
echo "package: built, installed, started, removed in $((SECONDS - start)) s"
