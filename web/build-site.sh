#!/usr/bin/env bash
# Builds the browser site into a folder that any static web server can serve.
#   web/build-site.sh [SITE_FOLDER]
# The desktop build (NATIVE_BUILD, default build/) makes the episode's data
# and captures the title texts; Emscripten (em++ on the path) builds the rest
# in WEB_BUILD (default build-web/). The site is WEB_BUILD/site, copied to
# SITE_FOLDER when one is given; ULVAREN_WERROR=ON makes warnings errors, as
# CI has it. Beside it, WEB_BUILD/bin/ulvaren-replay.js
# is the replay runner for Node.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$(realpath -m "${NATIVE_BUILD:-$root/build}")
web=$(realpath -m "${WEB_BUILD:-$root/build-web}")
# Debian's emcc runs the node on the path, which finds acorn only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# A desktop build made here needs none of the test packages.
if [[ ! -f $native/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
fi
cmake --build "$native" -j2 --target ulvaren-glyphs ulvaren_data

mkdir -p "$web/gen"
"$native/bin/ulvaren-glyphs" "$root/web/glyphs.txt" "$web/gen/GeneratedTextMasks.inc.new"
# Left alone when unchanged, so nothing is rebuilt for it.
if cmp -s "$web/gen/GeneratedTextMasks.inc.new" "$web/gen/GeneratedTextMasks.inc"; then
  rm "$web/gen/GeneratedTextMasks.inc.new"
else
  mv "$web/gen/GeneratedTextMasks.inc.new" "$web/gen/GeneratedTextMasks.inc"
fi

# The game folder as the desktop build lays it out, without the programs.
episode=$web/episode
rm -rf "$episode.new"
mkdir -p "$episode.new"
cp "$native"/bin/LEVEL* "$native"/bin/*.PIC "$episode.new/"
cp -r "$native/bin/SPRITES.NEW" "$episode.new/"
if [[ -d $episode ]] && diff -r -q "$episode" "$episode.new" >/dev/null; then
  rm -rf "$episode.new"
else
  rm -rf "$episode"
  mv "$episode.new" "$episode"
fi

emcmake cmake -S "$root" -B "$web" -DCMAKE_BUILD_TYPE=Release -DULVAREN_WERROR="${ULVAREN_WERROR:-OFF}" \
  -DULVAREN_GLYPHS="$web/gen/GeneratedTextMasks.inc" -DULVAREN_EPISODE="$episode" >/dev/null
cmake --build "$web" -j2

if [[ $# -ge 1 ]]; then
  mkdir -p "$1"
  cp -r "$web/site/." "$1/"
fi
echo "site: ${1:-$web/site}"
