#!/bin/bash
# SPDX-License-Identifier: MIT
# Every relative link of the given Markdown files leads to a file that is
# there, taken from the linking file's own folder, and an anchor after '#'
# to a heading of the Markdown file it names (its anchor as GitHub makes
# it: lower case, punctuation dropped, blanks as '-'). Web addresses are not
# checked. Prints one line per broken link and exits 1 when there is one.
# Usage: check_links.sh FILE.md...
set -euo pipefail
broken=0

anchors() {
  sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" |
    tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

for page in "$@"; do
  folder=$(dirname "$page")
  while IFS= read -r target; do
    case $target in
      http://*|https://*|mailto:*) continue ;;
    esac
    path=${target%%#*}
    linked=$page
    [ -z "$path" ] || linked=$folder/$path
    if [ ! -e "$linked" ]; then
      echo "broken link in $page: $target (no such file)"
      broken=1
    elif [ "$path" != "$target" ] && ! anchors "$linked" | grep -qxF "${target#*#}"; then
      echo "broken link in $page: $target (no such heading)"
      broken=1
    fi
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
done
exit "$broken"
