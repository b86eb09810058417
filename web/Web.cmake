# The game as a page: quivvle.js, quivvle.wasm and quivvle.data (the content and the two fonts,
# at the paths the native build reads them from) beside our own index.html.
set(QUIVVLE_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB QUIVVLE_BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/browser/*.cpp)
target_sources(quivvle PRIVATE ${QUIVVLE_BROWSER_SOURCES})
set(QUIVVLE_WEB_SCRIPTS ${CMAKE_SOURCE_DIR}/web/storage.js ${CMAKE_SOURCE_DIR}/web/lifecycle.js)
target_link_options(quivvle PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${QUIVVLE_FONT_DIR}/DejaVuSans.ttf@${QUIVVLE_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${QUIVVLE_FONT_DIR}/DejaVuSans-Bold.ttf@${QUIVVLE_FONT_DIR}/DejaVuSans-Bold.ttf")
foreach(script ${QUIVVLE_WEB_SCRIPTS})
  target_link_options(quivvle PRIVATE "SHELL:--pre-js ${script}")
endforeach()
# Relinked when the content or the page's scripts change, not only the code.
file(GLOB_RECURSE QUIVVLE_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET quivvle APPEND PROPERTY LINK_DEPENDS ${QUIVVLE_CONTENT_FILES} ${QUIVVLE_WEB_SCRIPTS})
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
