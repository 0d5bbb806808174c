#!/usr/bin/env bash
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
  build-web/site/ulvaren.data

step=$SECONDS
build/bin/ulvaren-replay --game-dir build/bin --trace build-web/solution.native.trace data/solution.rep
node build-web/bin/ulvaren-replay.js --game-dir build/bin --trace build-web/solution.node.trace data/solution.rep
cmp build-web/solution.native.trace build-web/solution.node.trace
echo "web: the Node trace of the solution equals the desktop's ($(wc -l <build-web/solution.node.trace) lines)"
# A damaged first level: both builds report the same error the same way.
damaged=build-web/damaged
rm -rf "$damaged" && mkdir -p "$damaged"
cp -r build/bin/LEVEL* build/bin/VORNACK.PIC build/bin/SPRITES.NEW "$damaged/"
head -c 50 build/bin/LEVEL1.SF! >"$damaged/LEVEL1.SF!"
printf 'tick 3\ndown Enter\ntick 2\nup Enter\ntick 5\n' >build-web/damaged.rep
build/bin/ulvaren-replay --game-dir "$damaged" --trace build-web/damaged.native.trace build-web/damaged.rep
node build-web/bin/ulvaren-replay.js --game-dir "$damaged" --trace build-web/damaged.node.trace build-web/damaged.rep
grep -q '"errors":\["LEVEL1.SF!: ' build-web/damaged.native.trace
cmp build-web/damaged.native.trace build-web/damaged.node.trace
echo "web: so does the trace of a damaged level ($((SECONDS - step)) s)"

step=$SECONDS
(cd web/tests && npm ci --no-audit --no-fund >/dev/null)
SITE=$PWD/build-web/site REPLAY=$PWD/build/bin/ulvaren-replay GAME_DIR=$PWD/build/bin \
  node --test web/tests/browser.test.mjs
echo "web: browser tests took $((SECONDS - step)) s"
echo "web: job took $((SECONDS - start)) s"
