# SPDX-License-Identifier: MIT
# The browser backend, and its text: coverage that the desktop's renderer
# captured at build time (tools/glyphs), drawn without a font engine.
if(NOT ULVAREN_GLYPHS OR NOT EXISTS "${ULVAREN_GLYPHS}")
  message(FATAL_ERROR "The browser build needs -DULVAREN_GLYPHS=<the file ulvaren-glyphs made>; web/build-site.sh makes it")
endif()
get_filename_component(ULVAREN_GLYPH_DIR "${ULVAREN_GLYPHS}" DIRECTORY)
add_library(ulvaren_text STATIC platform/web/GeneratedText.cpp)
target_include_directories(ulvaren_text PRIVATE ${ULVAREN_GLYPH_DIR})
target_link_libraries(ulvaren_text PUBLIC ulvaren_masktext)
set_source_files_properties(platform/web/GeneratedText.cpp PROPERTIES OBJECT_DEPENDS "${ULVAREN_GLYPHS}")

add_library(ulvaren_web STATIC platform/web/WebHost.cpp platform/web/WebKeys.cpp platform/web/WebPage.cpp
  platform/web/WebLoop.cpp platform/web/WebPresenter.cpp)
target_link_libraries(ulvaren_web PUBLIC ulvaren_platform ulvaren_text)
