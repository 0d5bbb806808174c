# SPDX-License-Identifier: MIT
# Names the site's offline cache after its content, so that a rebuild of the
# same sources keeps the name and returning players download nothing again.
#   cmake -DSITE_DIR=<site> -DTEMPLATE=<sw.js.in> -P SiteCache.cmake
# Emscripten stamps each build's packed files with a random identifier; it is
# replaced, in the game and in the level editor, by one made from the packed
# files themselves.
file(SHA256 "${SITE_DIR}/ulvaren.data" data_hash)
string(SUBSTRING "${data_hash}" 0 32 data_id)
foreach(name ulvaren.js ulvaren-editor.js)
  if(EXISTS "${SITE_DIR}/${name}")
    file(READ "${SITE_DIR}/${name}" program)
    string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${data_id}\"" stable "${program}")
    if(NOT stable STREQUAL program)
      file(WRITE "${SITE_DIR}/${name}" "${stable}")
    endif()
  endif()
endforeach()

set(files index.html page.css page.js sound.js folder.js frame.js ulvaren.js ulvaren.wasm ulvaren.data LICENSE-LiberationSans.txt
  editor.html editor.css editor.js editor-state.js editor-history.js editor-draw.js editor-warnings.js editor-pointer.js
  editor-open.js editor-files.js editor-save.js editor-check.js editor-playtest.js editor-zip.js editor-play.html editor-play.js
  ulvaren-editor.js ulvaren-editor.wasm)
set(hashes "")
foreach(name IN LISTS files)
  if(EXISTS "${SITE_DIR}/${name}")
    file(SHA256 "${SITE_DIR}/${name}" hash)
    string(APPEND hashes "${name} ${hash}\n")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
configure_file("${TEMPLATE}" "${SITE_DIR}/sw.js" @ONLY)
