#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build: Emscripten builds the site and the replay runner for
# Node; the Node trace of the episode's solution must equal the desktop's
# byte for byte; then the site is tested in Debian's Chromium through
# playwright-core, at the versions web/tests/package-lock.json pins.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
export DEBIAN_FRONTEND=noninteractive
packages=(emscripten chromium)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
apt-get install -y --no-install-recommends "${packages[@]}" >/dev/null
echo "web: packages took $((SECONDS - start)) s"

step=$SECONDS
NATIVE_BUILD=build WEB_BUILD=build-web ULVAREN_WERROR=ON web/build-site.sh
echo "web: site built in $((SECONDS - step)) s"
du -b build-web/site/index.html build-web/site/page.js build-web/site/ulvaren.js build-web/site/ulvaren.wasm \
  build-web/site/ulvaren.data build-web/site/editor.js build-web/site/ulvaren-editor.wasm

# The same script through the desktop's runner and Node's must give the same
# trace, byte for byte: the game's rules, its extended-precision sums (jump,
# death) and its error reports are the same in both builds.
same_trace() {  # NAME GAME_FOLDER SCRIPT
  build/bin/ulvaren-replay --game-dir "$2" --trace "build-web/$1.native.trace" "$3" 2>/dev/null
  node build-web/bin/ulvaren-replay.js --game-dir "$2" --trace "build-web/$1.node.trace" "$3" 2>/dev/null
  cmp "build-web/$1.native.trace" "build-web/$1.node.trace"
  echo "web: $1: the Node trace equals the desktop's ($(wc -l <"build-web/$1.node.trace") lines)"
}
step=$SECONDS
same_trace solution build/bin data/solution.rep
# A jump over the crate into the first wolf: the death animation to "Game Over".
printf 'tick 3\ndown Enter\ntick 1\nup Enter\ntick 2\ndown Right\ntick 100\ndown Up\ntick 1\nup Up\ntick 300\n' \
  >build-web/death.rep
same_trace death build/bin build-web/death.rep
grep -q '"msgs":\["Game Over"\]' build-web/death.native.trace
# A first level cut short: the same error, reported the same way.
damaged=build-web/damaged
rm -rf "$damaged" && mkdir -p "$damaged"
cp -r build/bin/LEVEL* build/bin/VORNACK.PIC build/bin/SPRITES.NEW "$damaged/"
head -c 50 build/bin/LEVEL1.SF! >"$damaged/LEVEL1.SF!"
printf 'tick 3\ndown Enter\ntick 2\nup Enter\ntick 5\n' >build-web/damaged.rep
same_trace damaged "$damaged" build-web/damaged.rep
grep -q '"errors":\["LEVEL1.SF!: ' build-web/damaged.native.trace
echo "web: traces took $((SECONDS - step)) s"

# A rebuild of the same sources keeps the offline cache's name: the program
# linked and its data packed again.
step=$SECONDS
cache_name() { grep -o "const CACHE = '[^']*'" build-web/site/sw.js; }
before=$(cache_name)
rm build-web/site/ulvaren.js
NODE_PATH=/usr/share/nodejs cmake --build build-web -j2 >/dev/null
[[ $(cache_name) == "$before" ]] || { echo "web: a rebuild renamed the offline cache"; exit 1; }
echo "web: the offline cache keeps its name over a rebuild ($before; $((SECONDS - step)) s)"

step=$SECONDS
(cd web/tests && npm ci --no-audit --no-fund >/dev/null)
SITE=$PWD/build-web/site REPLAY=$PWD/build/bin/ulvaren-replay GAME_DIR=$PWD/build/bin \
  node --test web/tests/browser.test.mjs web/tests/page.test.mjs
echo "web: browser tests took $((SECONDS - step)) s"

step=$SECONDS
SITE=$PWD/build-web/site GAME_DIR=$PWD/build/bin LEVEL_TOOL=$PWD/build/bin/ulvaren-level \
  node --test web/tests/editor.test.mjs
echo "web: level editor tests took $((SECONDS - step)) s"

# What the page costs: printed, not judged, as the machine is shared.
step=$SECONDS
SITE=$PWD/build-web/site COST_LOADS=3 xvfb-run -a node web/tests/cost.mjs
echo "web: cost took $((SECONDS - step)) s"
echo "web: job took $((SECONDS - start)) s"
