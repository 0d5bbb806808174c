# SPDX-License-Identifier: MIT
# The Windows packages, both made on Linux: a portable zip of the game folder
# (cpack -G ZIP) and an installer (cpack -G NSIS, with makensis) that adds a
# Start menu entry and an uninstaller and shows the licence first. Either
# holds the game, its episode beside it, the replay runner, the data tools,
# the README and the licences.
install(TARGETS ulvaren ulvaren-replay ulvaren-level ulvaren-sprite RUNTIME DESTINATION .)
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
# A 64-bit installer for the 64-bit game, installing into the 64-bit
# programs folder; makensis makes 32-bit ones unless told.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME ulvaren.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN ulvaren.exe)
# Everything the installer put there goes with the uninstaller; the player's
# screenshots live in the pictures folder and stay.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The installer notes its folder under the vendor's key; the uninstaller
# takes the vendor's key too, unless another program of ours is under it.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Ulvaren)
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "DeleteRegKey SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}'")
include(CPack)
