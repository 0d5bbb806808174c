#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the README's examples as written, in a folder laid out like the
# source folder after the build (data/ and build/bin/ as the README names
# them). A block after "<!-- example: file NAME -->" is saved as NAME; the
# blocks after "<!-- example: run -->" are run in order, and any of their
# commands that fails or says anything on standard error fails the test.
# Usage: readme_examples.sh SOURCE_DIR BIN_DIR WORK_DIR
set -euo pipefail
source_dir=$1
bin_dir=$2
work=$3

rm -rf "$work"
mkdir -p "$work/build"
ln -s "$source_dir/data" "$work/data"
ln -s "$bin_dir" "$work/build/bin"

# Splits the README into the saved files and one script of the run blocks.
awk -v work="$work" '
  /^<!-- example: file [^ ]+ -->$/ { target = work "/" $4; mode = "file"; next }
  /^<!-- example: run -->$/ { target = work "/examples.sh"; mode = "run"; next }
  /^```/ {
    if (inside) { inside = 0; target = ""; next }
    if (target != "") { inside = 1; if (mode == "file") printf "" > target; next }
  }
  inside { print >> target }
' "$source_dir/README.md"

runs=$(grep -c '^<!-- example: run -->$' "$source_dir/README.md")
[ "$runs" -gt 0 ] || { echo "FAIL: the README has no example to run"; exit 1; }
[ -s "$work/examples.sh" ] || { echo "FAIL: no example was extracted"; exit 1; }

cd "$work"
status=0
bash -euo pipefail -v examples.sh > out.log 2> err.log || status=$?
# -v echoes each line to standard error as it is read; what is left is what
# the commands said there.
grep -v '^$' examples.sh > echoed.txt
grep -vxFf echoed.txt err.log | grep -v '^$' > complaints.log || true
cat out.log
if [ "$status" -ne 0 ] || [ -s complaints.log ]; then
  echo "FAIL: the README's examples (exit status $status):"
  cat err.log
  exit 1
fi

# The replay example must have played, not ended at once: its picture is
# written only while the game runs.
for made in example/hero01.IMG example/hero01M.IMG game/SPRITES.NEW/hero01.IMG 'game/LEVEL1.SF!' \
            level1.png level1-start.png example.png trace.jsonl after-shot.png; do
  [ -s "$made" ] || { echo "FAIL: the examples did not make $made"; exit 1; }
done
echo "README examples: $runs blocks ran as written"
