# SPDX-License-Identifier: MIT
# GoogleTest for the Windows build, made from the sources Debian's libgtest-dev
# ships, since no MinGW build of it exists. Each test program runs as one test:
# under Wine, a process for every case would start Wine hundreds of times.
set(ULVAREN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${ULVAREN_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "The Windows tests need GoogleTest's sources in ${ULVAREN_GTEST_SOURCE} (libgtest-dev)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${ULVAREN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(lib gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()

# Cases that need what this build or Windows does not have, left out by name:
# named pipes and device files in the file system; a POSIX shell to run the
# runner through; and paths compared as the system spells them, where the
# game reports the name it opened with forward slashes; and text beyond the
# title's letters, which are all the captured text holds. Also left out: mode
# bits that make a folder unsearchable or unreadable, symbolic links, a recording header
# with POSIX paths (Windows has its own cases), and the home-folder rule for
# screenshots (Windows takes its known Pictures folder instead).
set(ULVAREN_WINDOWS_SKIPPED_TESTS
  MissingData.GameStartNamesAMissingSpriteFolderOrFirstLevel
  GameFolderTest.TheInstalledGameFolderIsTakenWhereItExists
  Recording.IsAWholeScriptAtEveryMoment
  Screenshot.FolderFromTheEnvironment
  ReplayCommandLine.BadOptionsGiveStatusTwoAndOneLine
  StuffList.DamagedFileIsReportedAndEveryOtherSlotLoads
  ScreenProgression.LevelFileThatCannotBeReadEndsTheGame
  ScenarioFile.MissingOrNoFileRaisesTheOpenError
  LoadSprite.OnlyRegularFilesAreRead
  StuffList.CapacityOfTheNameArrays
  ReplayExecutable.PlaysAFileAndRefusesABadLine
  ReplayExecutable.AMissingFontIsNamedOnce
  Overlay.DimsThePictureAndWritesItsText
  SoundPlayer.AnUnreadableSoundFolderIsNamedOnce)

function(gtest_discover_tests target)
  set(filter "")
  if(ULVAREN_WINDOWS_SKIPPED_TESTS)
    list(JOIN ULVAREN_WINDOWS_SKIPPED_TESTS ":" patterns)
    set(filter "--gtest_filter=-${patterns}")
  endif()
  add_test(NAME ${target} COMMAND ${target} ${filter})
  set_tests_properties(${target} PROPERTIES TIMEOUT 600)
endfunction()
