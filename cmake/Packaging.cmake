# SPDX-License-Identifier: MIT
# What an installation holds beyond the game folder (the tools, the manual
# pages, the documentation and licences) and the Debian package made of it.
include(${PROJECT_SOURCE_DIR}/cmake/InstallDirs.cmake)

foreach(tool ulvaren-sprite ulvaren-level ulvaren-replay)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Debian keeps manual pages compressed; -n leaves the time out, so the same
# page always packs to the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ULVAREN_MAN_PAGES)
foreach(page ulvaren.6 ulvaren-sprite.1 ulvaren-level.1 ulvaren-replay.1)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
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

# cpack -G DEB from the build folder. Its dependencies are read from the
# installed programs by dpkg-shlibdeps, so they follow whatever the build
# linked against.
set(CPACK_PACKAGE_NAME ulvaren)
set(CPACK_PACKAGE_VENDOR "The Ulvaren authors")
set(CPACK_PACKAGE_CONTACT "The Ulvaren authors <ulvaren@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small side-view action game: hunt the wolves of the Wolfwood")
set(CPACK_PACKAGE_DESCRIPTION
  "A silver-shot hunter in a red coat crosses the screens of three levels from\n"
  "left to right, jumping over pits and shooting the wolves, skeletons and\n"
  "bats that patrol the floors. Pixel art in a 256-colour palette. The level\n"
  "maker's tools ulvaren-sprite, ulvaren-level and ulvaren-replay are included.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/ulvaren/ulvaren")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The title texts need an outline font that fontconfig can find.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-dejavu-core")
set(CPACK_GENERATOR DEB)
include(CPack)
