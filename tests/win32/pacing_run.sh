#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows pacing tool under Wine, in a window on a virtual X server of its
# own: its figures are printed and its exit status passed on.
# Usage: pacing_run.sh ULVAREN_PACING_EXE [PACING OPTIONS...]
set -u
exe=$(realpath "${1:?usage: pacing_run.sh ULVAREN_PACING_EXE [PACING OPTIONS...]}")
shift
wine=${WINE:-wine}
export WINEDEBUG=-all

# shellcheck source=../window/xvfb_session.sh
source "$(dirname "$0")/../window/xvfb_session.sh"
start_xvfb 1024 768
(cd "$(dirname "$exe")" && timeout 120 "$wine" "$exe" "$@")
