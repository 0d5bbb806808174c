# SPDX-License-Identifier: MIT
# The Windows build, cross-built on Linux with MinGW-w64 (cmake/mingw-w64.cmake):
# the game on the Win32 backend, the replay runner, the data tools, their
# tests and the packages. The episode and the captured title texts come from
# a desktop build, as for the browser; windows/build-windows.sh makes both and
# runs this.
enable_language(RC)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Nothing to ship beside the programs but the system's own DLLs.
add_link_options(-static -static-libgcc -static-libstdc++)
# The system's wide-character calls, and the Windows 7 API (known folders).
add_compile_definitions(UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601)
# MinGW's localtime_r, which the shared code uses for file names and headers.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)

if(NOT ULVAREN_EPISODE OR NOT EXISTS "${ULVAREN_EPISODE}/LEVEL1.SF!")
  message(FATAL_ERROR "The Windows build needs -DULVAREN_EPISODE=<a game folder>; windows/build-windows.sh makes it")
endif()

add_subdirectory(src)
add_subdirectory(tools/replay)
add_subdirectory(tools/bench)
add_subdirectory(tools/level)
add_subdirectory(tools/sprite)

# The game folder beside the programs, as the desktop build lays it out.
file(GLOB_RECURSE EPISODE_SOURCES CONFIGURE_DEPENDS ${ULVAREN_EPISODE}/*)
set(EPISODE_FILES)
foreach(source IN LISTS EPISODE_SOURCES)
  file(RELATIVE_PATH relative ${ULVAREN_EPISODE} ${source})
  set(target ${CMAKE_BINARY_DIR}/bin/${relative})
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${target}
    DEPENDS ${source} VERBATIM)
  list(APPEND EPISODE_FILES ${target})
endforeach()
add_custom_target(ulvaren_data ALL DEPENDS ${EPISODE_FILES})

include(${PROJECT_SOURCE_DIR}/cmake/WindowsPackaging.cmake)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests)
  add_test(NAME episode_solution
    COMMAND ${CMAKE_COMMAND}
      "-DREPLAY=${CMAKE_CROSSCOMPILING_EMULATOR}$<SEMICOLON>$<TARGET_FILE:ulvaren-replay>"
      -DGAME_DIR=${CMAKE_BINARY_DIR}/bin
      -DSCRIPT=${PROJECT_SOURCE_DIR}/data/solution.rep
      -DTRACE=${CMAKE_BINARY_DIR}/solution.trace
      -P ${PROJECT_SOURCE_DIR}/data/CheckSolution.cmake)
  # The program file's icon, as the system reads it.
  if(ULVAREN_ICON AND CMAKE_CROSSCOMPILING_EMULATOR)
    add_executable(ulvaren-icon-check ${PROJECT_SOURCE_DIR}/tests/win32/IconCheck.cpp)
    target_link_libraries(ulvaren-icon-check PRIVATE ulvaren_app gdi32 user32)
    add_test(NAME win32_icon
      COMMAND ulvaren-icon-check $<TARGET_FILE:ulvaren> ${CMAKE_BINARY_DIR}/bin/SPRITES.NEW/ulvaren-icon.IMG)
  endif()
  # The data tools under Wine against the desktop build's.
  find_program(COMPARE_EXECUTABLE compare)
  if(ULVAREN_NATIVE_BUILD AND CMAKE_CROSSCOMPILING_EMULATOR AND COMPARE_EXECUTABLE)
    add_test(NAME win32_tools
      COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/tools_test.sh ${CMAKE_BINARY_DIR}/bin ${ULVAREN_NATIVE_BUILD}/bin)
    set_tests_properties(win32_tools PROPERTIES TIMEOUT 300 ENVIRONMENT "WINE=${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
  # The window under Wine on a virtual X server, with the desktop build's
  # replay runner drawing the title to compare with.
  find_program(XVFB_EXECUTABLE Xvfb)
  find_program(XDOTOOL_EXECUTABLE xdotool)
  find_program(IMPORT_EXECUTABLE import)
  if(ULVAREN_NATIVE_BUILD AND CMAKE_CROSSCOMPILING_EMULATOR AND XVFB_EXECUTABLE AND XDOTOOL_EXECUTABLE
     AND IMPORT_EXECUTABLE)
    add_test(NAME win32_window
      COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/window_test.sh $<TARGET_FILE:ulvaren> ${CMAKE_BINARY_DIR}/bin
              ${ULVAREN_NATIVE_BUILD}/bin/ulvaren-replay ${ULVAREN_NATIVE_BUILD}/bin)
    set_tests_properties(win32_window PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
      ENVIRONMENT "WINE=${CMAKE_CROSSCOMPILING_EMULATOR}")
    # The sound with a device and without one.
    add_test(NAME win32_sound
      COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/sound_test.sh $<TARGET_FILE:ulvaren> ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(win32_sound PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
      ENVIRONMENT "WINE=${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
endif()
