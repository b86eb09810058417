# The game build a run must come from: a run recorded by another build may play differently.
# Packagers set QUIVVLE_BUILD_ID to the release's name; a developer build names the commit it
# was configured at.
set(QUIVVLE_BUILD_ID "" CACHE STRING "The game build whose runs this board verifies (empty: dev-<commit>)")
set(QUIVVLE_BOARD_BUILD_ID "${QUIVVLE_BUILD_ID}")
if(NOT QUIVVLE_BOARD_BUILD_ID)
  execute_process(COMMAND git rev-parse --short=12 HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE git_head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT git_head)
    set(git_head "unknown")
  endif()
  set(QUIVVLE_BOARD_BUILD_ID "dev-${git_head}")
endif()
