#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the examples of the README and of every docs/*.md as written, each
# file in a folder of its own laid out like the source folder after the
# build (data/ and build/bin/ as the documents name them). A block after
# "<!-- example: file NAME -->" is saved as NAME; the blocks after
# "<!-- example: run -->" are run in order, and any of their commands that
# fails or says anything on standard error fails the test. The documents'
# relative links are checked too.
# Usage: readme_examples.sh SOURCE_DIR BIN_DIR WORK_DIR
set -euo pipefail
source_dir=$1
bin_dir=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
documents=("$source_dir/README.md" "$source_dir"/docs/*.md)

"$(dirname "$0")/check_links.sh" "${documents[@]}" || { echo "FAIL: broken links"; exit 1; }

# Runs one document's examples in WORK_DIR/NAME; prints how many blocks ran.
run_examples() {
  local document=$1 folder=$2
  mkdir -p "$folder/build"
  ln -s "$source_dir/data" "$folder/data"
  ln -s "$bin_dir" "$folder/build/bin"
  awk -v work="$folder" '
    /^<!-- example: file [^ ]+ -->$/ { target = work "/" $4; mode = "file"; next }
    /^<!-- example: run -->$/ { target = work "/examples.sh"; mode = "run"; next }
    /^```/ {
      if (inside) { inside = 0; target = ""; next }
      if (target != "") { inside = 1; if (mode == "file") printf "" > target; next }
    }
    inside { print >> target }
  ' "$document"
  [ -s "$folder/examples.sh" ] || return 0
  local status=0
  (cd "$folder" && bash -euo pipefail -v examples.sh > out.log 2> err.log) || status=$?
  # -v echoes each line to standard error as it is read; what is left is
  # what the commands said there.
  grep -v '^$' "$folder/examples.sh" > "$folder/echoed.txt"
  grep -vxFf "$folder/echoed.txt" "$folder/err.log" | grep -v '^$' > "$folder/complaints.log" || true
  cat "$folder/out.log"
  if [ "$status" -ne 0 ] || [ -s "$folder/complaints.log" ]; then
    echo "FAIL: the examples of ${document#"$source_dir"/} (exit status $status):"
    cat "$folder/err.log"
    return 1
  fi
}

runs=0
for document in "${documents[@]}"; do
  name=$(basename "$document" .md)
  run_examples "$document" "$work/$name"
  runs=$((runs + $(grep -c '^<!-- example: run -->$' "$document" || true)))
done
[ "$runs" -gt 0 ] || { echo "FAIL: the documents have no example to run"; exit 1; }

# The examples must have done their work, not ended at once: the replay's
# picture, for one, is written only while the game runs.
for made in level-making/example/hero01.IMG level-making/example/hero01M.IMG \
            level-making/game/SPRITES.NEW/hero01.IMG 'level-making/game/LEVEL1.SF!' \
            'level-making/game/LEVEL2.SF!' level-making/level1.png level-making/level1-start.png \
            level-making/example.png level-making/tiles1.png level-making/ulvaren.gpl \
            level-making/palette.png level-making/hero01.sheet level-making/myhero.sheet \
            level-making/old.jsonl level-making/changes.txt \
            recording/trace.jsonl recording/after-shot.png; do
  [ -s "$work/$made" ] || { echo "FAIL: the examples did not make $made"; exit 1; }
done
# A frame taken to a paint program and back unchanged leaves its sheet as
# it was, character for character.
cmp "$work/level-making/myhero.sheet" "$source_dir/data/sprites/hero.sheet" ||
  { echo "FAIL: the tutorial's way back from a paint program changed hero.sheet"; exit 1; }
# The tutorial's change must be one the comparison sees in the play itself.
grep -q '^the play itself first differs at line 5, tick 15 ' "$work/level-making/changes.txt" ||
  { echo "FAIL: the tutorial's comparison did not find the change:"; cat "$work/level-making/changes.txt"; exit 1; }
echo "documentation examples: $runs blocks ran as written"
