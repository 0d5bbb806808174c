#!/bin/bash
# SPDX-License-Identifier: MIT
# Every source file names its licence in its first lines: the code MIT, the
# episode's sheets, levels and sounds CC-BY-4.0. A file without it could not be
# redistributed with the rest. Prints each file that lacks its line.
# Usage: spdx_test.sh SOURCE_DIR
set -u
cd "${1:?usage: spdx_test.sh SOURCE_DIR}" || exit 2
missing=0
check() {
  local licence=$1
  shift
  local file
  for file in "$@"; do
    if ! head -n 3 "$file" | grep -q "SPDX-License-Identifier: $licence\$"; then
      echo "no SPDX-License-Identifier: $licence line: $file"
      missing=$((missing + 1))
    fi
  done
}
mapfile -t code < <(find src tools tests cmake data .ci -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' -o -name 'CMakeLists.txt' -o -name '*.sh' -o -name '*.sh.in' \) \
  2>/dev/null | sort)
mapfile -t art < <(find data -type f \( -name '*.sheet' -o -name '*.lvl' -o -name '*.snd' \) | sort)
# The packaging's own files that take comments; the changelog, the copyright
# file and the source format take none, and the copyright file names the
# licence of everything under debian/.
mapfile -t packaging < <(find debian -maxdepth 2 -type f \( -name rules -o -name control -o -name '*.install' \
  -o -name not-installed -o -name '*lintian-overrides' \) 2>/dev/null | sort)
code+=("${packaging[@]}")
check MIT CMakeLists.txt .ci/run "${code[@]}"
check CC-BY-4.0 "${art[@]}"
if [ "$missing" -ne 0 ]; then
  echo "FAIL: $missing files without their licence line"
  exit 1
fi
echo "licence lines: $(( ${#code[@]} + ${#art[@]} + 2 )) files"
