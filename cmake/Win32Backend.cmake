# SPDX-License-Identifier: MIT
# The Windows backend on the Win32 API alone, and its text: the coverage the
# desktop's renderer captured, so the title reads as it does on Linux.
include(${PROJECT_SOURCE_DIR}/cmake/CapturedText.cmake)

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS platform/win32/*.cpp)
list(REMOVE_ITEM WIN32_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/win32/Win32Main.cpp)
if(WIN32_SOURCES)
  add_library(ulvaren_win32 STATIC ${WIN32_SOURCES})
  target_link_libraries(ulvaren_win32 PUBLIC ulvaren_platform ulvaren_text PRIVATE gdi32 user32 winmm xinput9_1_0)
endif()
