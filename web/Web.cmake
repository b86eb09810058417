# The game as a page: quivvle.js, quivvle.wasm and quivvle.data (the content and the two fonts,
# at the paths the native build reads them from) beside our own index.html.
set(QUIVVLE_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB QUIVVLE_BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/browser/*.cpp)
target_sources(quivvle PRIVATE ${QUIVVLE_BROWSER_SOURCES})
# The page's events go through SDL: its headers, not the older ones emscripten keeps on its path.
target_link_libraries(quivvle PRIVATE SDL2::SDL2)
set(QUIVVLE_WEB_SCRIPTS ${CMAKE_SOURCE_DIR}/web/storage.js ${CMAKE_SOURCE_DIR}/web/lifecycle.js)
target_link_options(quivvle PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  "@${CMAKE_BINARY_DIR}/sdl-audio.rsp"
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${QUIVVLE_FONT_DIR}/DejaVuSans.ttf@${QUIVVLE_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${QUIVVLE_FONT_DIR}/DejaVuSans-Bold.ttf@${QUIVVLE_FONT_DIR}/DejaVuSans-Bold.ttf")
# SDL's sound output calls two of emscripten's script functions, which are left out unless
# asked for (browsers let sound start only at a tap or key, which autoResumeAudioContext waits
# for). Their names start with $, which CMake cannot pass through a link command intact.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-audio.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
foreach(script ${QUIVVLE_WEB_SCRIPTS})
  target_link_options(quivvle PRIVATE "SHELL:--pre-js ${script}")
endforeach()
# Relinked when the content or the page's scripts change, not only the code.
file(GLOB_RECURSE QUIVVLE_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET quivvle APPEND PROPERTY LINK_DEPENDS ${QUIVVLE_CONTENT_FILES} ${QUIVVLE_WEB_SCRIPTS})
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
