# SPDX-License-Identifier: MIT
# Where an installation puts things, as games are laid out on Debian: the
# program where games go, its game folder where architecture-independent
# game data goes, the tools on the path. The installed program finds its game
# folder by the way from its own folder to there, so any prefix works.
include(GNUInstallDirs)
set(ULVAREN_APP_ID io.github.ulvaren.Ulvaren)
set(ULVAREN_PROGRAM_INSTALL_DIR games)
set(ULVAREN_GAME_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/games/ulvaren)
set(ULVAREN_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/ulvaren)
file(RELATIVE_PATH ULVAREN_PROGRAM_TO_GAME
  ${CMAKE_INSTALL_PREFIX}/${ULVAREN_PROGRAM_INSTALL_DIR} ${CMAKE_INSTALL_FULL_DATADIR}/games/ulvaren)
