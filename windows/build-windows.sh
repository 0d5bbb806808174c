#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows programs on Linux with MinGW-w64.
#   windows/build-windows.sh [package]
# The desktop build (NATIVE_BUILD, default build/) makes the episode's data
# and captures the title texts; MinGW builds the rest in WIN_BUILD (default
# build-win/). With "package", the zip and the installer are made there too.
# ULVAREN_WERROR=ON makes warnings errors, as CI has it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$(realpath -m "${NATIVE_BUILD:-$root/build}")
win=$(realpath -m "${WIN_BUILD:-$root/build-win}")

if [[ ! -f $native/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$native" -j2 --target ulvaren-glyphs ulvaren_data

mkdir -p "$win/gen"
"$native/bin/ulvaren-glyphs" "$root/web/glyphs.txt" "$win/gen/GeneratedTextMasks.inc.new"
# Left alone when unchanged, so nothing is rebuilt for it.
if cmp -s "$win/gen/GeneratedTextMasks.inc.new" "$win/gen/GeneratedTextMasks.inc"; then
  rm "$win/gen/GeneratedTextMasks.inc.new"
else
  mv "$win/gen/GeneratedTextMasks.inc.new" "$win/gen/GeneratedTextMasks.inc"
fi

# The program's icon for Explorer, the Start menu and the task bar: the
# desktop build's enlargements of the icon sprite, as PNG entries of one
# icon file (which Windows reads since Vista).
le() {  # VALUE BYTES: VALUE as BYTES bytes, least significant first
  local i
  for ((i = 0; i < $2; i++)); do
    printf "\\$(printf %03o $((($1 >> (8 * i)) & 255)))"
  done
}
make_icon() {  # OUT PNG...: the PNGs in the order given
  local png size offset=$((6 + 16 * ($# - 1)))
  local out=$1
  shift
  {
    le 0 2; le 1 2; le $# 2
    for png in "$@"; do
      size=$(basename "$(dirname "$png")")
      size=${size%%x*}
      le $((size % 256)) 1; le $((size % 256)) 1; le 0 1; le 0 1; le 1 2; le 32 2
      le "$(stat -c %s "$png")" 4; le "$offset" 4
      offset=$((offset + $(stat -c %s "$png")))
    done
    cat "$@"
  } >"$out"
}
icons=$native/data/icons
make_icon "$win/gen/ulvaren.ico.new" "$icons"/{32x32,64x64,128x128,256x256}/io.github.ulvaren.Ulvaren.png
if cmp -s "$win/gen/ulvaren.ico.new" "$win/gen/ulvaren.ico"; then
  rm "$win/gen/ulvaren.ico.new"
else
  mv "$win/gen/ulvaren.ico.new" "$win/gen/ulvaren.ico"
fi

# The game folder as the desktop build lays it out, without the programs.
episode=$win/episode
rm -rf "$episode.new"
mkdir -p "$episode.new"
cp "$native"/bin/LEVEL* "$native"/bin/*.PIC "$episode.new/"
cp -r "$native/bin/SPRITES.NEW" "$native/bin/SOUNDS" "$episode.new/"
if [[ -d $episode ]] && diff -r -q "$episode" "$episode.new" >/dev/null; then
  rm -rf "$episode.new"
else
  rm -rf "$episode"
  mv "$episode.new" "$episode"
fi

# The desktop's optimisation, without debug information: smaller programs,
# a quicker build.
cmake --toolchain "$root/cmake/mingw-w64.cmake" -S "$root" -B "$win" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DULVAREN_WERROR="${ULVAREN_WERROR:-OFF}" -DULVAREN_GLYPHS="$win/gen/GeneratedTextMasks.inc" \
  -DULVAREN_EPISODE="$episode" -DULVAREN_ICON="$win/gen/ulvaren.ico" -DULVAREN_NATIVE_BUILD="$native" >/dev/null
cmake --build "$win" -j2
if [[ ${1:-} == package ]]; then
  (cd "$win" && cpack -G "ZIP;NSIS" >/dev/null)
  ls "$win"/ulvaren-*-windows-x64.zip "$win"/ulvaren-*-windows-x64.exe
fi
echo "windows: ${win}/bin"
