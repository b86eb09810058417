# The engine boundary, held by the build: only src/platform/ (and the engine layer's own tests
# in tests/platform/) may see SDL or Box2D. Game code, the app, the other tests and the
# benchmarks reach them only through src/platform/ headers, so a new platform stays a new
# backend there. The benchmarks may use Box2D directly to time the plain Box2D baselines the
# engine is compared with, but not SDL.
#
#   cmake -DROOT=<source folder> -P cmake/CheckBoundary.cmake
#
# Fails, naming each file and line, on an include of an SDL or Box2D header, or a use of one
# of their names (b2Body, SDL_Event, SDLK_...) reached through an engine header.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P CheckBoundary.cmake")
endif()

set(sdl_include "#[ \t]*include[ \t]*[<\"]SDL[^>\"]*[>\"]")
set(box2d_include "#[ \t]*include[ \t]*[<\"]box2d/[^>\"]*[>\"]")
set(sdl_name "(^|[^A-Za-z0-9_])SDLK?_[A-Za-z0-9_]+")
set(box2d_name "(^|[^A-Za-z0-9_])b2[A-Z][A-Za-z0-9_]*")

file(GLOB_RECURSE files RELATIVE "${ROOT}" LIST_DIRECTORIES false
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp"
  "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp")

set(faults "")
set(checked 0)
foreach(rel IN LISTS files)
  if(rel MATCHES "^src/platform/" OR rel MATCHES "^tests/platform/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  set(patterns "${sdl_include}" "${sdl_name}")
  if(NOT rel MATCHES "^bench/")
    list(APPEND patterns "${box2d_include}" "${box2d_name}")
  endif()
  foreach(pattern IN LISTS patterns)
    file(STRINGS "${ROOT}/${rel}" hits REGEX "${pattern}")
    foreach(line IN LISTS hits)
      string(STRIP "${line}" line)
      string(APPEND faults "  ${rel}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "SDL or Box2D used outside src/platform/ (reach them through an engine header):\n${faults}")
endif()
message(STATUS "engine boundary: ${checked} files checked, none outside src/platform/ uses SDL or Box2D")
