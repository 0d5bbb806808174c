#!/bin/bash
# SPDX-License-Identifier: MIT
# The episode's build follows its sources with no new configure: a sheet and
# a level with its lists added to a copy of data/ are in the game folder
# after the build command alone, and gone from it once their sources are.
# Usage: data_sources_test.sh SOURCE_DIR ULVAREN_SPRITE ULVAREN_LEVEL WORK_DIR
set -euo pipefail
source_dir=$1
sprite=$2
level=$3
work=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/src"
cp -r "$source_dir/data" "$source_dir/cmake" "$work/src/"
# The episode's build on its own, with the tools already built.
cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(EpisodeOnly NONE)
add_executable(ulvaren-sprite IMPORTED)
set_target_properties(ulvaren-sprite PROPERTIES IMPORTED_LOCATION "$sprite")
add_executable(ulvaren-level IMPORTED)
set_target_properties(ulvaren-level PROPERTIES IMPORTED_LOCATION "$level")
set(BUILD_TESTING OFF)
add_subdirectory(data)
CMAKE
game="$work/build/bin"
build() {
    cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the build failed"; }
}
cmake -S "$work/src" -B "$work/build" -Wno-dev >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "cannot configure the episode"; }
build
[ -f "$game/LEVEL1.SF!" ] || fail "the episode was not built into $game"

# --- added: a sheet and a fourth level with its lists
printf 'palette x 40\nsprite new1.IMG\nxx\nxx\nend\nmirror new1M.IMG new1.IMG\n' >"$work/src/data/sprites/new.sheet"
cp "$work/src/data/levels/level1.lvl" "$work/src/data/levels/level4.lvl"
cp "$work/src/data/levels/LEVEL1.STF" "$work/src/data/levels/LEVEL4.STF"
cp "$work/src/data/levels/LEVEL1.ITM" "$work/src/data/levels/LEVEL4.ITM"
build
for made in SPRITES.NEW/new1.IMG SPRITES.NEW/new1M.IMG LEVEL4.SF! LEVEL4.STF LEVEL4.ITM; do
    [ -f "$game/$made" ] || fail "the build without a configure did not make $made"
done

# --- removed: one list alone, then the rest
rm "$work/src/data/levels/LEVEL4.STF"
build
[ ! -e "$game/LEVEL4.STF" ] || fail "LEVEL4.STF stays in the game folder after its source was removed"
[ -f "$game/LEVEL4.SF!" ] || fail "LEVEL4.SF! went with its list"
rm "$work/src/data/sprites/new.sheet" "$work/src/data/levels/level4.lvl" "$work/src/data/levels/LEVEL4.ITM"
build
for gone in SPRITES.NEW/new1.IMG SPRITES.NEW/new1M.IMG LEVEL4.SF! LEVEL4.ITM; do
    [ ! -e "$game/$gone" ] || fail "$gone stays in the game folder after its source was removed"
done
[ -f "$game/LEVEL3.SF!" ] && [ -f "$game/SPRITES.NEW/hero01.IMG" ] || fail "the episode's own files went too"
rm -rf "$work"
echo "episode build follows its sources"
