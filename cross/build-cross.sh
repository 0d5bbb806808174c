#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's rules, loaders, tools and replay runner cross-built for another
# processor with Debian's cross compiler, tested under qemu-user, and their
# output compared byte for byte with the desktop build's on this machine.
# Usage: cross/build-cross.sh s390x|i686|armhf|aarch64
# Environment: NATIVE_BUILD (default build) is the desktop build compared
# with, CROSS_BUILD (default build-ARCH) the cross build's folder,
# ULVAREN_WERROR=ON makes warnings errors. Needs g++-TRIPLE, qemu-user and
# apt (the processor's libpng and GoogleTest packages are unpacked, not
# installed, into the build folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:?usage: build-cross.sh s390x|i686|armhf|aarch64}
case "$arch" in
s390x) triple=s390x-linux-gnu debarch=s390x ;;
i686) triple=i686-linux-gnu debarch=i386 ;;
armhf) triple=arm-linux-gnueabihf debarch=armhf ;;
aarch64) triple=aarch64-linux-gnu debarch=arm64 ;;
*) echo "build-cross.sh: no processor \"$arch\"" >&2; exit 2 ;;
esac
native=$(realpath -m "${NATIVE_BUILD:-build}")
cross=$(realpath -m "${CROSS_BUILD:-build-$arch}")
say() { echo "cross $arch: $*"; }
fail() { echo "FAIL: cross $arch: $*" >&2; exit 1; }
step=$SECONDS

# The desktop build's programs and episode, the reference.
if [[ ! -f $native/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
fi
cmake --build "$native" -j2 --target ulvaren-glyphs ulvaren_data ulvaren-replay >/dev/null

# The processor's libraries, unpacked where only this build looks.
sysroot=$cross/sysroot
if [[ ! -f $sysroot/.done ]]; then
  if ! dpkg --print-foreign-architectures | grep -qx "$debarch"; then
    dpkg --add-architecture "$debarch"
    apt-get update -o DPkg::Lock::Timeout=900 >/dev/null
  fi
  rm -rf "$sysroot" && mkdir -p "$sysroot/debs"
  (cd "$sysroot/debs" && apt-get download -qq \
    "libpng-dev:$debarch" "zlib1g-dev:$debarch" "libgtest-dev:$debarch" "libgmock-dev:$debarch") \
    2>"$cross/download.log" || { cat "$cross/download.log"; fail "apt-get download"; }
  for deb in "$sysroot"/debs/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  # Linked statically: the emulator finds the C and C++ libraries in the
  # cross compiler's folder, and no others.
  find "$sysroot/usr/lib" -name '*.so' -delete
  touch "$sysroot/.done"
fi

mkdir -p "$cross/gen"
"$native/bin/ulvaren-glyphs" "$root/web/glyphs.txt" "$cross/gen/GeneratedTextMasks.inc.new"
if cmp -s "$cross/gen/GeneratedTextMasks.inc.new" "$cross/gen/GeneratedTextMasks.inc"; then
  rm "$cross/gen/GeneratedTextMasks.inc.new"
else
  mv "$cross/gen/GeneratedTextMasks.inc.new" "$cross/gen/GeneratedTextMasks.inc"
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Optimised as Debian builds, without debug information (at -O1 GCC 12 warns
# falsely of a mismatched delete in GoogleTest's code inlined in a test).
cmake --toolchain "$root/cmake/$triple.cmake" -S "$root" -B "$cross" "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DULVAREN_HEADLESS_ONLY=ON -DULVAREN_WERROR="${ULVAREN_WERROR:-OFF}" \
  -DULVAREN_CROSS_SYSROOT="$sysroot" -DULVAREN_GLYPHS="$cross/gen/GeneratedTextMasks.inc" >/dev/null
say "prepared in $((SECONDS - step)) s"

step=$SECONDS
cmake --build "$cross" -j2 --target ulvaren_tests ulvaren_replay_tests ulvaren_tool_tests \
  ulvaren-replay ulvaren-level ulvaren-sprite ulvaren-sound ulvaren_data >"$cross/build.log" 2>&1 \
  || { tail -n 40 "$cross/build.log"; fail "build"; }
say "built in $((SECONDS - step)) s"

step=$SECONDS
# The pause overlay's texts are not among the captured ones: a font engine
# draws them, and this build has none.
untested='Overlay\.DimsThePictureAndWritesItsText'
if [[ $arch == i686 ]]; then
  # Under qemu-i386 these hang until the timeout: the sound feeder's thread,
  # and files that are pipes or devices or meet a file-size limit. Natively
  # and under qemu-s390x they pass. Left out until it is known whether the
  # emulator or the program is at fault.
  untested+='|AudioPump\..*|LoadSprite\.OnlyRegularFilesAreRead|MissingData\.GameStartNamesAMissingSpriteFolderOrFirstLevel'
  untested+='|ScreenProgression\.LevelFileThatCannotBeReadEndsTheGame|StuffList\.DamagedFileIsReportedAndEveryOtherSlotLoads'
  untested+='|ScriptFile\.APipeIsReadOnce|Recording\.CutByAFileSizeLimitEndsOnAWholeLine'
  untested+='|LevelCheck\.ASpriteFolderThatCannotBeSearchedIsOneError'
  untested+='|SoundPlayer\.AnUnreadableSoundFolderIsNamedOnce|SettingsFile\.WriteSettingsLeavesAFileItCouldNotReadAsItIs'
fi
ctest --test-dir "$cross" -j2 --timeout 120 --output-on-failure -E "^($untested)\$" \
  >"$cross/ctest.log" 2>&1 \
  || { grep -v '^ *[0-9]*/[0-9]* Test *#[0-9]*: .* Passed' "$cross/ctest.log" | tail -n 80; fail "ctest"; }
say "$(grep -E 'tests passed' "$cross/ctest.log") in $((SECONDS - step)) s"

step=$SECONDS
run=(qemu-"$(sed -n 's/^set(ULVAREN_QEMU_ARCH \(.*\))$/\1/p' "$root/cmake/$triple.cmake")" -L "/usr/$triple")
out=$cross/compare
rm -rf "$out" && mkdir -p "$out/native" "$out/cross"

# The episode the cross-built tools made from the sources is the desktop's.
for file in $(cd "$native/bin" && find LEVEL* *.PIC SPRITES.NEW SOUNDS -type f | sort); do
  cmp "$native/bin/$file" "$cross/bin/$file" || fail "$file differs from the desktop build's"
done
"${run[@]}" "$cross/bin/ulvaren-level" check "$cross/bin" >"$out/check.txt" || { cat "$out/check.txt"; fail "level check"; }
say "the episode equals the desktop's, and $(tail -n1 "$out/check.txt")"

# The same scripts give the same traces: the solution, a death by a wolf
# (the jump's and the fall's floating sums), and a damaged level's error.
printf 'tick 3\ndown Enter\ntick 1\nup Enter\ntick 2\ndown Right\ntick 100\ndown Up\ntick 1\nup Up\ntick 300\n' \
  >"$out/death.rep"
damaged=$out/damaged
mkdir -p "$damaged"
cp -r "$native"/bin/LEVEL* "$native"/bin/*.PIC "$native/bin/SPRITES.NEW" "$damaged/"
head -c 50 "$native/bin/LEVEL1.SF!" >"$damaged/LEVEL1.SF!"
printf 'tick 3\ndown Enter\ntick 2\nup Enter\ntick 5\n' >"$out/damaged.rep"
same_trace() {  # NAME GAME_FOLDER SCRIPT
  "$native/bin/ulvaren-replay" --game-dir "$2" --trace "$out/native/$1.trace" "$3" 2>/dev/null || true
  "${run[@]}" "$cross/bin/ulvaren-replay" --game-dir "$2" --trace "$out/cross/$1.trace" "$3" 2>/dev/null || true
  [[ -s $out/native/$1.trace ]] || fail "no $1 trace from the desktop build"
  cmp "$out/native/$1.trace" "$out/cross/$1.trace" || fail "the $1 trace differs from the desktop's"
  say "$1: the trace equals the desktop's ($(wc -l <"$out/cross/$1.trace") lines)"
}
same_trace solution "$native/bin" "$root/data/solution.rep"
same_trace death "$native/bin" "$out/death.rep"
grep -q '"msgs":\["Game Over"\]' "$out/cross/death.trace" || fail "the death trace has no Game Over"
same_trace damaged "$damaged" "$out/damaged.rep"
grep -q '"errors":\["LEVEL1.SF!: ' "$out/cross/damaged.trace" || fail "the damaged trace has no error"

# Round trips through each tool: a level to text and back, a sprite to PNG
# and back, a map picture; every file the same as the desktop's.
both() {  # TOOL ARGUMENT... (OUT in an argument stands for the output folder)
  local tool=$1
  shift
  "$native/bin/$tool" "${@//OUT/$out/native}" >/dev/null
  "${run[@]}" "$cross/bin/$tool" "${@//OUT/$out/cross}" >/dev/null
}
for level in "$native"/bin/LEVEL*.SF!; do
  name=$(basename "$level" .SF!)
  both ulvaren-level dump "$level" "OUT/$name.lvl"
  both ulvaren-level build "OUT/$name.lvl" "OUT/$name.SF!"
  cmp "$level" "$out/cross/$name.SF!" || fail "$name: dumped and built again, it differs"
done
both ulvaren-level render "$native/bin" 1 OUT/level1.png --screens 1-4
for sprite in $(cd "$native/bin/SPRITES.NEW" && ls | sed -n '1~8p'); do
  both ulvaren-sprite to-png "$native/bin/SPRITES.NEW/$sprite" "OUT/$sprite.png" --scale 2
  both ulvaren-sprite to-png "$native/bin/SPRITES.NEW/$sprite" "OUT/$sprite.1.png"
  # Where the palette holds a colour twice, the way back takes the first
  # index: the same file as the desktop's, not always the original.
  both ulvaren-sprite from-png "OUT/$sprite.1.png" "OUT/$sprite"
done
diff -r "$out/native" "$out/cross" >/dev/null || fail "the tools' output differs: $(diff -r -q "$out/native" "$out/cross")"
say "$(find "$out/cross" -type f | wc -l) files from the tools equal the desktop's; compared in $((SECONDS - step)) s"
