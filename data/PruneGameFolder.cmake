# SPDX-License-Identifier: MIT
# Removes from the game folder GAME_DIR every level file, sprite file and
# picture that is not named in the file KEEP (one path a line): what a source
# since removed once made.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${KEEP} keep)
file(GLOB found ${GAME_DIR}/LEVEL*.SF! ${GAME_DIR}/LEVEL*.STF ${GAME_DIR}/LEVEL*.ITM ${GAME_DIR}/*.PIC
  ${GAME_DIR}/SPRITES.NEW/*)
foreach(file IN LISTS found)
  if(NOT file IN_LIST keep AND NOT IS_DIRECTORY ${file})
    file(RELATIVE_PATH shown ${GAME_DIR} ${file})
    message(STATUS "Removing ${shown}: its source is gone")
    file(REMOVE ${file})
  endif()
endforeach()
