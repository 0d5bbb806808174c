#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Test strength: every mutant of the game's rules in tests/mutation_test.sh
# must be killed by the fast tests. Needs nothing beyond the test command's
# packages (perl is part of every Debian system).
set -euo pipefail
start=$SECONDS
tests/mutation_test.sh build-mutation
echo "mutation: $((SECONDS - start)) s"
