#!/bin/sh
# SPDX-License-Identifier: MIT
# Only the windowed backend may see SDL: the game, the headless backend and
# the tools are built on the windowing layer's own interfaces.
# Usage: sdl_includes.sh SOURCE_ROOT
set -eu
root=${1:?usage: sdl_includes.sh SOURCE_ROOT}
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[A-Za-z0-9_]*\.h[>"]' \
          "$root/src" "$root/tools" 2>/dev/null | grep -v "^$root/src/platform/sdl/" || true)
if [ -n "$found" ]; then
    echo "SDL included outside src/platform/sdl/:" >&2
    echo "$found" >&2
    exit 1
fi
# The pattern must still catch what it is for.
probe=$(printf '#include <SDL.h>\n# include "SDL2/SDL_ttf.h"\n' |
        grep -cE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[A-Za-z0-9_]*\.h[>"]')
[ "$probe" -eq 2 ] || { echo "the include pattern no longer matches SDL headers" >&2; exit 1; }
