# SPDX-License-Identifier: MIT
# The code the data tools share, built once whichever tool asks first.
if(NOT TARGET ulvaren_toolkit)
  add_library(ulvaren_toolkit STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ToolMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PngRead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteWrite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteProbe.cpp)
  target_include_directories(ulvaren_toolkit PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(ulvaren_toolkit PUBLIC ulvaren_game ulvaren_imagefile)
  if(WIN32)
    # The system's codecs read PNG there (src/image/SystemPng.h).
    target_sources(ulvaren_toolkit PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PngRowsSystem.cpp)
    target_include_directories(ulvaren_toolkit PRIVATE ${PROJECT_SOURCE_DIR}/src/image)
  else()
    target_sources(ulvaren_toolkit PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PngRowsLibpng.cpp)
    target_link_libraries(ulvaren_toolkit PRIVATE PNG::PNG)
  endif()
endif()
