# SPDX-License-Identifier: MIT
# What an installation holds beyond the game folder (the tools, the manual
# pages, the documentation and licences), and CPack's packages of it for the
# systems that have no packaging of their own. The Debian packages are made
# from debian/ with Debian's own tools instead.
include(${PROJECT_SOURCE_DIR}/cmake/InstallDirs.cmake)

foreach(tool ulvaren-sprite ulvaren-level ulvaren-replay ulvaren-sound)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Debian keeps manual pages compressed; -n leaves the time out, so the same
# page always packs to the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ULVAREN_MAN_PAGES)
file(GLOB ULVAREN_MAN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.[0-9])
foreach(source IN LISTS ULVAREN_MAN_SOURCES)
  get_filename_component(page ${source} NAME)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
  set(packed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${packed}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND ULVAREN_MAN_PAGES ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(ulvaren_man ALL DEPENDS ${ULVAREN_MAN_PAGES})

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${ULVAREN_DOC_INSTALL_DIR})
# The README links to the guides and they to their pictures, so they keep
# their places beside it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/
  DESTINATION ${ULVAREN_DOC_INSTALL_DIR}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png"
  PATTERN man EXCLUDE)

set(CPACK_PACKAGE_NAME ulvaren)
set(CPACK_PACKAGE_VENDOR "The Ulvaren authors")
set(CPACK_PACKAGE_CONTACT "The Ulvaren authors <ulvaren@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small side-view action game: hunt the wolves of the Wolfwood")
set(CPACK_PACKAGE_DESCRIPTION
  "A silver-shot hunter in a red coat crosses the screens of three levels from\n"
  "left to right, jumping over pits and shooting the wolves, skeletons and\n"
  "bats that patrol the floors. Pixel art in a 256-colour palette. The level\n"
  "maker's tools ulvaren-sprite, ulvaren-level, ulvaren-sound and ulvaren-replay\n"
  "are included.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/ulvaren/ulvaren")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(NOT CPACK_GENERATOR)
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
