# SPDX-License-Identifier: MIT
# The browser backend, and its text: coverage that the desktop's renderer
# captured at build time (tools/glyphs), drawn without a font engine.
include(${PROJECT_SOURCE_DIR}/cmake/CapturedText.cmake)

add_library(ulvaren_web STATIC platform/web/WebHost.cpp platform/web/WebKeys.cpp platform/web/WebPage.cpp
  platform/web/WebLoop.cpp platform/web/WebPresenter.cpp platform/web/WebAudio.cpp)
target_link_libraries(ulvaren_web PUBLIC ulvaren_platform ulvaren_text)
