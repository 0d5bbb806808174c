#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target (or the ones named) of a build made with
# -DULVAREN_FUZZ=ON for a bounded time each, starting from its corpus in the
# tree (tests/fuzz/corpus/TARGET) and the seeds made from the episode, with
# limits that make a runaway allocation or a hang a finding. Fails on any
# finding; the input that led to it is left in the work folder as crash-*,
# leak-*, oom-*, timeout-* or slow-unit-*.
#
# With --merge, the inputs of the run that reach code the tree's corpus does
# not are merged into it (libFuzzer's -merge=1, which keeps it minimal): run
# long, then commit what was added.
# Usage: run_fuzz.sh [--merge] BUILD_DIR SECONDS_PER_TARGET [WORK_DIR [TARGET...]]
set -u
merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
usage="usage: run_fuzz.sh [--merge] BUILD_DIR SECONDS_PER_TARGET [WORK_DIR [TARGET...]]"
build=${1:?$usage}
seconds=${2:?$usage}
work=${3:-$build/fuzz-work}
shift $(($# < 3 ? $# : 3))
# Absolute: each target runs in its own work folder.
build=$(cd "$build" && pwd) || exit 1
mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 1
here=$(cd "$(dirname "$0")" && pwd)
fuzz_bin="$build/tests/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(sprite stuff_list screen_records level_source sprite_sheet png replay_script game)
fi

# AddressSanitizer keeps 256 MB of freed memory out of use by default, so
# that almost every allocation of a run takes fresh pages from the kernel:
# that costs the small targets more than half their time. An input frees far
# less than this, so a use after free within an input, or across the few
# inputs before it, is still caught. Options given by the caller win.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# One target: its findings go to standard error, its line of the summary to
# $work/TARGET/summary; the exit status is non-zero on any finding.
fuzz_target() {
    local target=$1
    local binary="$fuzz_bin/fuzz_$target"
    local seeds="$fuzz_bin/seeds/$target"
    local kept="$here/corpus/$target"
    if [ ! -x "$binary" ] || [ ! -d "$seeds" ] || [ ! -d "$kept" ]; then
        echo "fuzz: $target: no target, seeds or corpus (looked in $fuzz_bin and $here/corpus)" >&2
        return 1
    fi
    local corpus="$work/$target/corpus"
    mkdir -p "$corpus"
    rm -f "$work/$target/summary"
    local options=()
    [ -f "$here/$target.dict" ] && options+=("-dict=$here/$target.dict")
    # The pictures of the PNG reader want room for a few compressed rows.
    [ "$target" = png ] && options+=(-max_len=65536)
    # The episode's sheets, seeds of up to 55 KB, would have libFuzzer try
    # inputs that long, at a third of the speed; every path of the parser is
    # reached within 4 KB, the length of the other text targets' inputs and
    # of the corpus kept here. The seeds are read as far as that.
    [ "$target" = sprite_sheet ] && options+=(-max_len=4096)
    local log="$work/$target/log"
    local failed=0
    # The work corpus grows run after run; the kept corpus and the seeds are
    # read but never written here.
    (cd "$work/$target" && "$binary" "${options[@]}" \
        -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$work/$target/" \
        "$corpus" "$kept" "$seeds") >"$log" 2>&1
    local status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    if [ "$status" -ne 0 ]; then
        failed=1
        echo "fuzz: $target: FINDING (exit status $status), see $log" >&2
        grep -m5 -E 'ERROR|SUMMARY|fuzz:|==[0-9]+==' "$log" >&2
    elif [ "$merge" -eq 1 ]; then
        local before
        before=$(ls "$kept" | wc -l)
        (cd "$work/$target" && "$binary" "${options[@]}" -merge=1 "$kept" "$corpus") >"$log.merge" 2>&1 ||
            { failed=1; echo "fuzz: $target: the merge failed, see $log.merge" >&2; }
        echo "fuzz: $target: $(( $(ls "$kept" | wc -l) - before )) inputs added to $kept"
    fi
    printf '%-15s %12s runs %8s a second  %s\n' "$target" "${runs:-?}" \
        "$(( ${runs:-0} / seconds ))" "$([ "$status" -eq 0 ] && echo ok || echo FINDING)" \
        >"$work/$target/summary"
    return "$failed"
}

# Each target is one process on one core: as many run at once as there are
# cores (FUZZ_JOBS to choose), so the job takes the time of a few targets.
jobs=${FUZZ_JOBS:-$(nproc)}
failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    mkdir -p "$work/$target"
    fuzz_target "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
summary=""
for target in "${targets[@]}"; do
    [ -f "$work/$target/summary" ] && summary+=$(cat "$work/$target/summary")$'\n'
done
printf 'fuzz: %s s a target\n%s' "$seconds" "$summary"
exit "$failed"
