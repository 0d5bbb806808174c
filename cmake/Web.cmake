# The browser build, made with Emscripten: the game on the web backend with
# its page (web/), and the replay runner as ulvaren-replay.js for Node, with
# the native runner's command line and the host's files.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Errors in the data are exceptions that the platform's handler catches and
# reports; Emscripten catches none unless asked to.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_subdirectory(src)
add_subdirectory(tools/replay)
set_target_properties(ulvaren-replay PROPERTIES SUFFIX .js)
# One file (the wasm inside) that plain node runs, whatever its fetch support.
target_link_options(ulvaren-replay PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

add_subdirectory(web)
