#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game on a big-endian processor (s390x) and a 32-bit one (i686, with
# the x87 floating point of Debian's i386), cross-built with Debian's cross
# compilers and run under qemu-user: the game's, the loaders', the tools' and
# the replay runner's tests, and the episode, traces and tool output compared
# byte for byte with the desktop build's (cross/build-cross.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends qemu-user g++-s390x-linux-gnu g++-i686-linux-gnu >/dev/null
echo "cross: packages took $((SECONDS - start)) s"
for arch in s390x i686; do
  step=$SECONDS
  NATIVE_BUILD=build CROSS_BUILD=build-cross-$arch ULVAREN_WERROR=ON cross/build-cross.sh "$arch"
  echo "cross: $arch took $((SECONDS - step)) s"
done
echo "cross: job took $((SECONDS - start)) s"
