# SPDX-License-Identifier: MIT
# The Windows packages, both made on Linux: a portable zip of the game folder
# (cpack -G ZIP) and an installer (cpack -G NSIS, with makensis) that adds a
# Start menu entry and an uninstaller and shows the licence first. Either
# holds the game, its episode beside it, the replay runner, the README and
# the licences.
install(TARGETS ulvaren ulvaren-replay RUNTIME DESTINATION .)
install(DIRECTORY ${ULVAREN_EPISODE}/ DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/data/LICENSE DESTINATION . RENAME LICENSE-data.txt)
# The title texts are the font's glyphs: its licence goes with them.
set(FONT_LICENCE /usr/share/doc/fonts-liberation2/copyright)
if(EXISTS ${FONT_LICENCE})
  install(FILES ${FONT_LICENCE} DESTINATION . RENAME LICENSE-LiberationSans.txt)
endif()

set(CPACK_PACKAGE_NAME Ulvaren)
set(CPACK_PACKAGE_VENDOR "The Ulvaren authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small side-view action game: hunt the wolves of the Wolfwood")
set(CPACK_PACKAGE_FILE_NAME "ulvaren-${PROJECT_VERSION}-windows-x64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ulvaren)
set(CPACK_PACKAGE_EXECUTABLES ulvaren Ulvaren)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_NSIS_PACKAGE_NAME Ulvaren)
set(CPACK_NSIS_DISPLAY_NAME Ulvaren)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME ulvaren.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN ulvaren.exe)
# Everything the installer put there goes with the uninstaller; the player's
# screenshots live in the pictures folder and stay.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)
