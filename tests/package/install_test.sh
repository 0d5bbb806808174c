#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the build as a package would (prefix /usr, stripped) into a
# folder of its own and checks what lands where: nothing missing, nothing
# more, programs stripped, icons of the sizes their folders promise, manual
# pages that render without a warning, and the names that tie the desktop
# entry, the metadata and the icons together.
set -euo pipefail
build=$1
root=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
id=io.github.ulvaren.Ulvaren
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$root"
mkdir -p "$root"
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr --strip > "$root/../install.log" 2>&1; then
  cat "$root/../install.log"
  echo "FAIL: cmake --install --strip"
  exit 1
fi
usr=$root/usr
game=$usr/lib/games/ulvaren

expected=(
  "lib/games/ulvaren/ulvaren" "lib/games/ulvaren/VORNACK.PIC"
  "lib/games/ulvaren/LEVEL1.SF!" "lib/games/ulvaren/LEVEL1.STF" "lib/games/ulvaren/LEVEL1.ITM"
  "lib/games/ulvaren/SPRITES.NEW/hero01.IMG" "lib/games/ulvaren/SPRITES.NEW/hero03kM.IMG"
  "games/ulvaren"
  "bin/ulvaren-sprite" "bin/ulvaren-level" "bin/ulvaren-replay"
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/man/man6/ulvaren.6.gz" "share/man/man1/ulvaren-sprite.1.gz"
  "share/man/man1/ulvaren-level.1.gz" "share/man/man1/ulvaren-replay.1.gz"
  "share/doc/ulvaren/README.md" "share/doc/ulvaren/LICENSE" "share/doc/ulvaren/LICENSE.data"
  "share/doc/ulvaren/docs/level-making.md" "share/doc/ulvaren/docs/file-formats.md"
  "share/doc/ulvaren/docs/recording.md" "share/doc/ulvaren/docs/developing.md"
  "share/doc/ulvaren/docs/images/level1.png"
)
for size in 32 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -f "$usr/$file" ] || fail "missing /usr/$file"
done

# Every installed file belongs to one of the places a game package may use;
# the measuring tools and the tests stay out.
while IFS= read -r file; do
  case ${file#"$usr"/} in
    lib/games/ulvaren/*|games/ulvaren|share/applications/$id.desktop|share/metainfo/$id.metainfo.xml) ;;
    bin/ulvaren-sprite|bin/ulvaren-level|bin/ulvaren-replay) ;;
    share/icons/hicolor/*/apps/$id.png|share/man/man[16]/ulvaren*.gz|share/doc/ulvaren/*) ;;
    *) fail "unexpected file ${file#"$root"}" ;;
  esac
done < <(find "$root" -type f -o -type l)

for program in "$game/ulvaren" "$usr/bin/ulvaren-sprite" "$usr/bin/ulvaren-level" "$usr/bin/ulvaren-replay"; do
  [ -x "$program" ] || fail "${program#"$root"} is not executable"
  if readelf -S --wide "$program" 2>/dev/null | grep -Eq ' \.(symtab|debug_info) '; then
    fail "${program#"$root"} is not stripped"
  fi
done
for tool in ulvaren-sprite ulvaren-level ulvaren-replay; do
  "$usr/bin/$tool" --help 2>&1 | grep -qi usage || fail "$tool --help shows no usage"
done

# The launcher starts the program of the game folder, wherever the prefix is.
target=$(sed -n 's|^exec "\$here/\(.*\)" "\$@"$|\1|p' "$usr/games/ulvaren")
[ -n "$target" ] && [ -x "$usr/games/$target" ] || fail "the launcher does not reach the game: '$target'"
[ -x "$usr/games/ulvaren" ] || fail "the launcher is not executable"

for size in 32 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || continue
  got=$(identify -format '%wx%h' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "icon for ${size}x${size} is $got"
done
# Enlargements by whole multiples: shrunk back, the 256 px icon is the 32 px one.
small=$usr/share/icons/hicolor/32x32/apps/$id.png
large=$usr/share/icons/hicolor/256x256/apps/$id.png
if [ -f "$small" ] && [ -f "$large" ]; then
  convert "$large" -sample 32x32 "$root/../shrunk.png"
  diff=$(compare -metric AE "$root/../shrunk.png" "$small" null: 2>&1 || true)
  [ "$diff" = "0" ] || fail "the 256 px icon is not the 32 px icon enlarged ($diff pixels differ)"
fi

# Rendered as man would, where groff is there to do it.
if command -v groff >/dev/null 2>&1; then
  for page in "$usr"/share/man/man*/*.gz; do
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "${page#"$root"}: $warnings"
  done
else
  echo "manual pages not rendered: no groff"
fi

# The installed documentation's links stay inside the installation.
links=$("$source_dir/tests/docs/check_links.sh" $(find "$usr/share/doc/ulvaren" -name '*.md' | sort)) \
  || fail "the installed documentation links to what is not installed: $links"

desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=ulvaren" "$desktop" || fail "the desktop entry starts something else"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "the metadata launches another desktop entry"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata has another id"
# Each screenshot named in the metadata is one of the pictures kept in docs/.
while IFS= read -r shot; do
  [ -f "$source_dir/docs/images/$shot" ] || fail "screenshot $shot is not in docs/images"
done < <(sed -n 's|.*/docs/images/\([^<]*\)</image>.*|\1|p' "$metainfo")
version=$(sed -n 's/^project(Ulvaren VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "install layout: all checks passed"
