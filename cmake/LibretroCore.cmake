# SPDX-License-Identifier: MIT
# The libretro core: the game on the frontend's backend as a shared library
# beside the bundled episode, with the description frontends read (.info).
# Included from src/, where the libraries it is made of are defined.
set(ULVAREN_CORE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/libretro)
set(ULVAREN_CORE_INFO_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/libretro/info)
file(RELATIVE_PATH ULVAREN_CORE_TO_GAME
  ${CMAKE_INSTALL_FULL_LIBDIR}/libretro ${CMAKE_INSTALL_FULL_DATADIR}/games/ulvaren)

# A shared library is made of position-independent code only.
set_target_properties(ulvaren_platform ulvaren_masktext ulvaren_text ulvaren_imagefile ulvaren_script
  ulvaren_game ulvaren_app PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(ulvaren_libretro MODULE
  libretro/CoreGame.cpp libretro/LibretroCore.cpp platform/libretro/CorePath.cpp platform/libretro/FrameAudio.cpp
  platform/libretro/LibretroHost.cpp platform/libretro/RetroPad.cpp)
# After our own: the folder holds many more headers of the frontends.
target_include_directories(ulvaren_libretro SYSTEM AFTER PRIVATE ${ULVAREN_LIBRETRO_INCLUDE_DIR})
target_link_libraries(ulvaren_libretro PRIVATE ulvaren_app ulvaren_game ulvaren_text ${CMAKE_DL_LIBS})
target_compile_definitions(ulvaren_libretro PRIVATE
  ULVAREN_VERSION="${PROJECT_VERSION}" ULVAREN_CORE_TO_GAME="${ULVAREN_CORE_TO_GAME}")
# Only the frontend's entry points are seen from outside: the game's own
# symbols never meet those of the program that loads the core.
set(ULVAREN_CORE_EXPORTS ${PROJECT_SOURCE_DIR}/src/libretro/exports.map)
target_link_options(ulvaren_libretro PRIVATE -Wl,--version-script=${ULVAREN_CORE_EXPORTS})
# A symbol missing from the core shows when it is linked, not when a frontend
# loads it; clang's sanitizers leave their runtime to the program, though.
if(NOT ULVAREN_SANITIZE)
  target_link_options(ulvaren_libretro PRIVATE -Wl,--no-undefined)
endif()
set_target_properties(ulvaren_libretro PROPERTIES
  PREFIX "" OUTPUT_NAME ulvaren_libretro
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  LINK_DEPENDS ${ULVAREN_CORE_EXPORTS})
configure_file(${PROJECT_SOURCE_DIR}/src/libretro/ulvaren_libretro.info.in
  ${CMAKE_BINARY_DIR}/bin/ulvaren_libretro.info @ONLY)

# Installed on request only (cmake --install build --component libretro), as
# the frontends' own folders: the core is a package of its own.
install(TARGETS ulvaren_libretro LIBRARY DESTINATION ${ULVAREN_CORE_INSTALL_DIR}
  COMPONENT libretro EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/bin/ulvaren_libretro.info DESTINATION ${ULVAREN_CORE_INFO_INSTALL_DIR}
  COMPONENT libretro EXCLUDE_FROM_ALL)
