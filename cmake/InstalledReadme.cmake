# SPDX-License-Identifier: MIT
# The README as it is installed: the pictures and the files of the source
# tree it links to are not installed with it, so a picture is left out and a
# link to a file keeps its text, with the file named as a path of the source.
# Links to addresses and within the page stay as they are.
# Usage: cmake -DIN=README.md -DOUT=FILE -P InstalledReadme.cmake
file(READ "${IN}" text)
string(REGEX REPLACE "!\\[[^]]*\\]\\([^):#]+\\)[ \t]*" "" text "${text}")
set(local_link "\\[([^]]*)\\]\\(([^):#]+)(#[^)]*)?\\)")
while(text MATCHES "${local_link}")
  set(link "${CMAKE_MATCH_0}")
  set(words "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  string(REPLACE "`" "" bare "${words}")
  if(bare STREQUAL path)
    set(plain "`${path}` (in the source)")
  else()
    set(plain "${words} (`${path}` in the source)")
  endif()
  string(REPLACE "${link}" "${plain}" text "${text}")
endwhile()
file(WRITE "${OUT}" "${text}")
