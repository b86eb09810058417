# The game as a page: quivvle.js, quivvle.wasm and quivvle.data (the content and the two fonts,
# at the paths the native build reads them from) beside our own index.html.
set(QUIVVLE_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB QUIVVLE_BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/browser/*.cpp)
target_sources(quivvle PRIVATE ${QUIVVLE_BROWSER_SOURCES})
# The page's events go through SDL: its headers, not the older ones emscripten keeps on its path.
target_link_libraries(quivvle PRIVATE SDL2::SDL2)
set(QUIVVLE_WEB_SCRIPTS ${CMAKE_SOURCE_DIR}/web/storage.js ${CMAKE_SOURCE_DIR}/web/lifecycle.js
  ${CMAKE_SOURCE_DIR}/web/share.js)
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

# The page around the game: its own files copied in, the service worker written for this build,
# every file precompressed (web/pack.js). Run again when the game or any page file changes.
find_program(QUIVVLE_NODE node REQUIRED)
set(QUIVVLE_PAGE_FILES index.html offline.js install.js manifest.webmanifest sw.js pack.js
  icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png)
list(TRANSFORM QUIVVLE_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/web/)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${QUIVVLE_NODE} ${CMAKE_SOURCE_DIR}/web/pack.js ${CMAKE_SOURCE_DIR}/web ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS quivvle ${QUIVVLE_PAGE_FILES}
  COMMENT "Packing the page (service worker, compressed copies)"
  VERBATIM)
add_custom_target(quivvle_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)
