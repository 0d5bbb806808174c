#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian packages as a distribution makes them and a user meets them:
# built from a clean copy of the source with dpkg-buildpackage (warnings as
# errors: the CI's release build with GCC), judged by
# lintian, installed with apt-get (which resolves their dependencies), the
# game started from a folder of no importance under a virtual X server until
# its title shows, each tool's --help, the installed desktop entry and
# AppStream metadata validated, and a purge that leaves no file behind.
set -euo pipefail
start=$SECONDS
source_dir=$(pwd)
work=$(mktemp -d)
packages=(ulvaren ulvaren-data ulvaren-tools)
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
installed() { dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qvx not-installed; }

sudo apt-get install -y dpkg-dev debhelper lintian appstream desktop-file-utils \
  xvfb xdotool x11-utils imagemagick >/dev/null

# A clean copy: the files git knows, none of the build folders beside them.
mkdir "$work/ulvaren"
git ls-files -z --cached --others --exclude-standard \
  | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
  | tar --null -T - -cf - | tar -xf - -C "$work/ulvaren"
sudo apt-get build-dep -y "$work/ulvaren" >/dev/null

# Built as a build daemon builds it: the tests that need no display run in
# the build, and a failing one fails it. It is also the release build with
# GCC at Debian's flags, so a warning fails it here.
build_start=$SECONDS
(cd "$work/ulvaren" && ULVAREN_WERROR=ON DEB_BUILD_OPTIONS="parallel=2" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage"; }
echo "package: dpkg-buildpackage took $((SECONDS - build_start)) s"
grep -E '^[0-9]+% tests passed' "$work/build.log" | sed 's/^/package: /'
changes=$(ls "$work"/ulvaren_*.changes)
for package in "${packages[@]}"; do
  deb=$(ls "$work/${package}"_*.deb)
  echo "package: $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
done

# Every tag lintian knows is shown, and an error or a warning fails. The
# informational tags are all fixed or overridden in debian/ with reasons, but
# some (words found in machine code) come and go with the compiler, so they
# are shown, not failed on.
lintian --pedantic --display-info --fail-on error,warning "$changes" \
  || fail "lintian has errors or warnings on the packages"
echo "package: lintian has no error or warning"

for package in "${packages[@]}"; do
  if installed "$package"; then sudo apt-get purge -y "$package" >/dev/null; fi
done
(cd "$work" && sudo apt-get install -y ./ulvaren_*.deb ./ulvaren-data_*.deb ./ulvaren-tools_*.deb) >/dev/null
for package in "${packages[@]}"; do
  dpkg-query -L "$package"
done | while read -r path; do if [ -f "$path" ] || [ -L "$path" ]; then echo "$path"; fi; done > "$work/files"
echo "package: installed $(wc -l < "$work/files") files"
grep -qx /usr/games/ulvaren "$work/files" || fail "no game in /usr/games"
grep -qx /usr/share/games/ulvaren/LEVEL1.SF! "$work/files" || fail "no game folder in /usr/share/games/ulvaren"

# The game, started from an empty folder, on a virtual screen.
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
# The title picture, read from the installed game folder, stands in the upper
# half of the window, the texts below: both must show something but black.
picture=$(convert "$work/title.png" -crop 400x144+120+80 +repage -format '%[fx:maxima.intensity]' info:)
texts=$(convert "$work/title.png" -crop 640x130+0+230 +repage -format '%[fx:maxima.intensity]' info:)
echo "package: title picture brightest $picture, texts brightest $texts"
awk -v p="$picture" -v t="$texts" 'BEGIN { exit !(p > 0.1 && t > 0.1) }' \
  || fail "the title is not all there (picture $picture, texts $texts): $(cat "$work/game.log")"
if [ -s "$work/game.log" ]; then
  fail "the installed game complains: $(cat "$work/game.log")"
fi
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game left files where it was started: $(ls -A "$work/elsewhere")"
xdotool key --window "$window" Escape >/dev/null 2>&1 || true
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=

for tool in $(grep '^/usr/bin/ulvaren-' "$work/files"); do
  "$tool" --help | head -n1
done
ulvaren-level check /usr/share/games/ulvaren | tail -n1

appstreamcli validate --no-net /usr/share/metainfo/io.github.ulvaren.Ulvaren.metainfo.xml
findings=$(desktop-file-validate /usr/share/applications/io.github.ulvaren.Ulvaren.desktop 2>&1 || echo failed)
[ -z "$findings" ] || fail "desktop entry: $findings"
[ -f /usr/share/doc/ulvaren/README.md ] || fail "no README in /usr/share/doc/ulvaren"
links=$(tests/docs/check_links.sh $(find /usr/share/doc/ulvaren -name '*.md' | sort)) \
  || fail "the installed documentation links to what is not installed: $links"

sudo apt-get purge -y "${packages[@]}" >/dev/null
for package in "${packages[@]}"; do
  ! installed "$package" || fail "$package is still known to dpkg after the purge"
done
left=$(while read -r path; do if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi; done < "$work/files")
[ -z "$left" ] || fail "files left after the purge: $left"
for folder in /usr/share/games/ulvaren /usr/share/doc/ulvaren /usr/share/doc/ulvaren-data /usr/share/doc/ulvaren-tools; do
  [ ! -e "$folder" ] || fail "$folder left after the purge"
done
echo "package: built, judged, installed, started, purged in $((SECONDS - start)) s"
