#!/bin/sh
# SPDX-License-Identifier: MIT
# A data tool as a build script or a person at a terminal sees it: its exit
# status, its message on the stream meant for it, and nothing on the other.
# Usage: exit_test.sh STATUS stdout|stderr TEXT PROGRAM [ARGUMENT...]
set -u
[ $# -ge 4 ] || {
    echo "usage: exit_test.sh STATUS stdout|stderr TEXT PROGRAM [ARGUMENT...]" >&2
    exit 2
}
expected=$1
stream=$2
text=$3
shift 3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$@" >"$work/stdout" 2>"$work/stderr"
status=$?
case "$stream" in
stdout) other=stderr ;;
stderr) other=stdout ;;
*)
    echo "exit_test.sh: no stream \"$stream\"" >&2
    exit 2
    ;;
esac
ok=0
if [ "$status" -ne "$expected" ]; then
    echo "FAIL: exit status $status, not $expected"
    ok=1
fi
if ! grep -qF -- "$text" "$work/$stream"; then
    echo "FAIL: \"$text\" is not on $stream"
    ok=1
fi
if [ -s "$work/$other" ]; then
    echo "FAIL: $other is not empty"
    ok=1
fi
if [ "$ok" -ne 0 ]; then
    echo "--- stdout:"
    cat "$work/stdout"
    echo "--- stderr:"
    cat "$work/stderr"
fi
exit "$ok"
