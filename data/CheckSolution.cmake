# SPDX-License-Identifier: MIT
# Plays the solution script from the title screen and checks that it reaches
# the end of the last level without the hero ever dying.
# Usage: cmake -DREPLAY=... -DGAME_DIR=... -DSCRIPT=... -DTRACE=... -P CheckSolution.cmake
foreach(var REPLAY GAME_DIR SCRIPT TRACE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckSolution.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(
  COMMAND ${REPLAY} --game-dir ${GAME_DIR} --trace ${TRACE} ${SCRIPT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ulvaren-replay failed with ${status}")
endif()

file(READ ${TRACE} trace)
string(FIND "${trace}" "\"FHeroDead\":true" dead)
if(NOT dead EQUAL -1)
  string(SUBSTRING "${trace}" 0 ${dead} before)
  string(REGEX MATCH "\"line\":[0-9]+[^\n]*$" where "${before}")
  string(REGEX MATCH "^\"line\":[0-9]+" where "${where}")
  message(FATAL_ERROR "the hero dies during the solution, at script ${where}")
endif()
foreach(bad "Game Over" "\"errors\":[\"")
  string(FIND "${trace}" "${bad}" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${trace}" ${at} 300 around)
    message(FATAL_ERROR "the solution trace holds ${bad}: ${around}")
  endif()
endforeach()
string(FIND "${trace}" "You completed all levels!" won)
if(won EQUAL -1)
  string(REGEX MATCH "[^\n]*\n?$" last "${trace}")
  message(FATAL_ERROR "the solution does not reach the end of the last level; last state: ${last}")
endif()
message(STATUS "solution plays through every level")
