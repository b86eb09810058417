# The game as a page: quivvle.js, quivvle.wasm and quivvle.data (the content and the two fonts,
# at the paths the native build reads them from) beside our own index.html.
set(QUIVVLE_FONT_DIR /usr/share/fonts/truetype/dejavu)

# What the page packs is what the game reads, made lighter where no one can tell: the content
# with its pictures repacked, quantised or turned JPEG (web/stage.js), the fonts cut down to the
# characters the game writes (web/glyphs.js; the outlines, hinting and kerning of those glyphs
# as they were).
find_program(QUIVVLE_NODE node REQUIRED)
find_program(QUIVVLE_PYFTSUBSET pyftsubset REQUIRED)
set(QUIVVLE_STAGED_CONTENT ${CMAKE_BINARY_DIR}/page-content)
file(GLOB_RECURSE QUIVVLE_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page-content.stamp
  COMMAND ${QUIVVLE_NODE} ${CMAKE_SOURCE_DIR}/web/stage.js ${CMAKE_SOURCE_DIR}/content ${QUIVVLE_STAGED_CONTENT}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page-content.stamp
  DEPENDS ${QUIVVLE_CONTENT_FILES} ${CMAKE_SOURCE_DIR}/web/stage.js ${CMAKE_SOURCE_DIR}/web/png.js
    ${CMAKE_SOURCE_DIR}/web/palette.js ${CMAKE_SOURCE_DIR}/web/jpeg.js
  COMMENT "Staging the content for the page (pictures made lighter)"
  VERBATIM)
set(QUIVVLE_GLYPHS ${CMAKE_BINARY_DIR}/page-fonts/glyphs.txt)
file(GLOB_RECURSE QUIVVLE_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/* ${CMAKE_SOURCE_DIR}/app/*)
add_custom_command(OUTPUT ${QUIVVLE_GLYPHS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page-fonts
  COMMAND ${QUIVVLE_NODE} ${CMAKE_SOURCE_DIR}/web/glyphs.js ${QUIVVLE_GLYPHS}
    ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/app
  DEPENDS ${QUIVVLE_CONTENT_FILES} ${QUIVVLE_TEXT_FILES} ${CMAKE_SOURCE_DIR}/web/glyphs.js
  COMMENT "Listing the characters the game writes"
  VERBATIM)
set(QUIVVLE_PAGE_FONTS "")
foreach(font DejaVuSans DejaVuSans-Bold)
  set(cut ${CMAKE_BINARY_DIR}/page-fonts/${font}.ttf)
  add_custom_command(OUTPUT ${cut}
    COMMAND ${QUIVVLE_PYFTSUBSET} ${QUIVVLE_FONT_DIR}/${font}.ttf --unicodes-file=${QUIVVLE_GLYPHS}
      --layout-features=* --glyph-names --notdef-outline --name-IDs=* --output-file=${cut}
    DEPENDS ${QUIVVLE_FONT_DIR}/${font}.ttf ${QUIVVLE_GLYPHS}
    COMMENT "Cutting ${font} down for the page"
    VERBATIM)
  list(APPEND QUIVVLE_PAGE_FONTS ${cut})
  target_link_options(quivvle PRIVATE "SHELL:--preload-file ${cut}@${QUIVVLE_FONT_DIR}/${font}.ttf")
endforeach()
add_custom_target(quivvle_page_content DEPENDS ${CMAKE_BINARY_DIR}/page-content.stamp ${QUIVVLE_PAGE_FONTS})
add_dependencies(quivvle quivvle_page_content)

# The game in the browser is a board's client too (the page's origin, when it serves a board):
# it sends its runs as this build, and reaches the board through the browser's fetch.
target_compile_definitions(quivvle_game PRIVATE QUIVVLE_BUILD_ID_TEXT="${QUIVVLE_BOARD_BUILD_ID}")
target_compile_definitions(quivvle_platform PUBLIC QUIVVLE_BOARD_CLIENT=1)
target_link_options(quivvle PRIVATE -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0)

file(GLOB QUIVVLE_BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/browser/*.cpp)
target_sources(quivvle PRIVATE ${QUIVVLE_BROWSER_SOURCES})
# The page's events go through SDL: its headers, not the older ones emscripten keeps on its path.
target_link_libraries(quivvle PRIVATE SDL2::SDL2)
set(QUIVVLE_WEB_SCRIPTS ${CMAKE_SOURCE_DIR}/web/storage.js ${CMAKE_SOURCE_DIR}/web/lifecycle.js
  ${CMAKE_SOURCE_DIR}/web/share.js ${CMAKE_SOURCE_DIR}/web/board.js)
# Every byte of code is a byte on a phone's first visit: the game's own code is built for size
# (6% less wasm on the wire than -O3), and linked the same way.
foreach(target quivvle_platform quivvle_game quivvle)
  target_compile_options(${target} PRIVATE -Oz)
endforeach()
target_link_options(quivvle PRIVATE
  -Oz
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  "@${CMAKE_BINARY_DIR}/sdl-audio.rsp"
  -lidbfs.js
  "SHELL:--preload-file ${QUIVVLE_STAGED_CONTENT}@/content")
# SDL's sound output calls two of emscripten's script functions, which are left out unless
# asked for (browsers let sound start only at a tap or key, which autoResumeAudioContext waits
# for). Their names start with $, which CMake cannot pass through a link command intact.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-audio.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
foreach(script ${QUIVVLE_WEB_SCRIPTS})
  target_link_options(quivvle PRIVATE "SHELL:--pre-js ${script}")
endforeach()
# Relinked when the content or the page's scripts change, not only the code.
set_property(TARGET quivvle APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/page-content.stamp ${QUIVVLE_PAGE_FONTS}
  ${QUIVVLE_WEB_SCRIPTS})

# The page around the game: its own files copied in, the service worker written for this build,
# the icons made lighter by the content's picture steps, every file precompressed (web/pack.js).
# Run again when the game, any page file or a picture step changes.
set(QUIVVLE_PAGE_FILES index.html offline.js install.js manifest.webmanifest sw.js pack.js stage.js png.js
  palette.js jpeg.js icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png)
list(TRANSFORM QUIVVLE_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/web/)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${QUIVVLE_NODE} ${CMAKE_SOURCE_DIR}/web/pack.js ${CMAKE_SOURCE_DIR}/web ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS quivvle ${QUIVVLE_PAGE_FILES}
  COMMENT "Packing the page (service worker, compressed copies)"
  VERBATIM)
add_custom_target(quivvle_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)
