#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target (or the ones named) of a build made with
# -DULVAREN_FUZZ=ON for a bounded time each, from its seed corpus, with limits
# that make a runaway allocation or a hang a finding. Fails on any finding;
# the input that led to it is left in the work folder as crash-*, leak-*,
# oom-*, timeout-* or slow-unit-*.
# Usage: run_fuzz.sh BUILD_DIR SECONDS_PER_TARGET [WORK_DIR [TARGET...]]
set -u
build=${1:?usage: run_fuzz.sh BUILD_DIR SECONDS_PER_TARGET [WORK_DIR [TARGET...]]}
seconds=${2:?usage: run_fuzz.sh BUILD_DIR SECONDS_PER_TARGET [WORK_DIR [TARGET...]]}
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

failed=0
summary=""
for target in "${targets[@]}"; do
    binary="$fuzz_bin/fuzz_$target"
    seeds="$fuzz_bin/seeds/$target"
    if [ ! -x "$binary" ] || [ ! -d "$seeds" ]; then
        echo "fuzz: $target: no target or seeds in $fuzz_bin" >&2
        failed=1
        continue
    fi
    corpus="$work/$target/corpus"
    mkdir -p "$corpus"
    dict=()
    [ -f "$here/$target.dict" ] && dict=("-dict=$here/$target.dict")
    log="$work/$target/log"
    # The work corpus grows run after run; the seeds are read but never written.
    (cd "$work/$target" && "$binary" "${dict[@]}" \
        -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$work/$target/" \
        "$corpus" "$seeds") >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    if [ "$status" -ne 0 ]; then
        failed=1
        echo "fuzz: $target: FINDING (exit status $status), see $log" >&2
        grep -m5 -E 'ERROR|SUMMARY|fuzz:|==[0-9]+==' "$log" >&2
    fi
    summary+=$(printf '%-15s %12s runs  %s\n' "$target" "${runs:-?}" "$([ "$status" -eq 0 ] && echo ok || echo FINDING)")$'\n'
done
printf 'fuzz: %s s a target\n%s' "$seconds" "$summary"
exit "$failed"
