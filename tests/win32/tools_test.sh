#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows data tools under Wine against the desktop's: the same level
# text, scenario files and pictures, and PNG read both as the Windows tools
# write it (uncompressed) and as libpng writes it (compressed, with alpha).
# Usage: tools_test.sh WIN_BIN LINUX_BIN
set -u
win=${1:?usage: tools_test.sh WIN_BIN LINUX_BIN}
linux=${2:?usage: tools_test.sh WIN_BIN LINUX_BIN}
wine=${WINE:-wine}
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
level() { "$wine" "$win/ulvaren-level.exe" "$@"; }
sprite() { "$wine" "$win/ulvaren-sprite.exe" "$@"; }

level check "$win" >/dev/null || fail "the game folder's check failed"

# A level to text and back: the text is the desktop's, the file the same.
level dump "$win/LEVEL2.SF!" "$work/level2.txt" >/dev/null || fail "dump failed"
"$linux/ulvaren-level" dump "$linux/LEVEL2.SF!" "$work/level2.linux.txt" >/dev/null
cmp -s "$work/level2.txt" "$work/level2.linux.txt" || fail "the level text differs from the desktop's"
level build "$work/level2.txt" "$work/LEVEL2.SF!" >/dev/null || fail "build failed"
cmp -s "$work/LEVEL2.SF!" "$win/LEVEL2.SF!" || fail "the rebuilt level differs"

# One screen drawn as the desktop draws it.
level render-screen "$win" 2 3 "$work/screen.png" >/dev/null || fail "render-screen failed"
"$linux/ulvaren-level" render-screen "$linux" 2 3 "$work/screen.linux.png" >/dev/null
[ "$(compare -metric AE "$work/screen.png" "$work/screen.linux.png" null: 2>&1)" = 0 ] ||
    fail "the screen differs from the desktop's"

# Sprites to PNG and back, through either kind of PNG file.
for name in bat01 wolf01; do
    original=$(find "$win/SPRITES.NEW" -iname "$name.IMG" | head -n1)
    [ -n "$original" ] || fail "no sprite $name"
    sprite to-png "$original" "$work/$name.png" >/dev/null || fail "to-png $name failed"
    sprite from-png "$work/$name.png" "$work/$name.IMG" >/dev/null || fail "from-png $name failed"
    cmp -s "$original" "$work/$name.IMG" || fail "$name changed on its way through the Windows PNG"
    "$linux/ulvaren-sprite" to-png "$original" "$work/$name.linux.png" >/dev/null
    sprite from-png "$work/$name.linux.png" "$work/$name.linux.IMG" >/dev/null || fail "from-png of libpng's $name failed"
    cmp -s "$original" "$work/$name.linux.IMG" || fail "$name changed on its way through libpng's PNG"
done

# A file that is no PNG: status 1 and a message naming it.
cp "$win/LEVEL1.SF!" "$work/bad.png"
sprite from-png "$work/bad.png" "$work/bad.IMG" 2>"$work/err"
[ $? = 1 ] && grep -q "bad.png: not a PNG picture" "$work/err" || fail "a bad PNG: $(cat "$work/err")"
echo "tools test passed"
