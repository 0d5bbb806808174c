# SPDX-License-Identifier: MIT
# Where an installation puts things, as a Debian game package lays them out:
# the program and its game folder together, since the game reads its data
# beside itself; the launcher where games go; the tools on the path.
include(GNUInstallDirs)
set(ULVAREN_APP_ID io.github.ulvaren.Ulvaren)
set(ULVAREN_GAME_INSTALL_DIR lib/games/ulvaren)
set(ULVAREN_LAUNCHER_INSTALL_DIR games)
set(ULVAREN_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/ulvaren)
