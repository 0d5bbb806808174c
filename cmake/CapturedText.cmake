# SPDX-License-Identifier: MIT
# Text for builds without a font engine: coverage that the desktop's renderer
# captured at build time (tools/glyphs), drawn as it stands.
if(NOT ULVAREN_GLYPHS OR NOT EXISTS "${ULVAREN_GLYPHS}")
  message(FATAL_ERROR "This build needs -DULVAREN_GLYPHS=<the file ulvaren-glyphs made>; ulvaren-glyphs of a desktop build makes it")
endif()
get_filename_component(ULVAREN_GLYPH_DIR "${ULVAREN_GLYPHS}" DIRECTORY)
add_library(ulvaren_text STATIC platform/web/GeneratedText.cpp)
target_include_directories(ulvaren_text PRIVATE ${ULVAREN_GLYPH_DIR})
target_link_libraries(ulvaren_text PUBLIC ulvaren_masktext)
set_source_files_properties(platform/web/GeneratedText.cpp PROPERTIES OBJECT_DEPENDS "${ULVAREN_GLYPHS}")

