#!/usr/bin/env bash
# Builds the game and its tests in a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ and runs the whole suite there; the first report ends the test it happens in.
# Only what the tests need is built (no benchmarks, no content generator), to keep CI short.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DQUIVVLE_BENCH=OFF -DQUIVVLE_TOOLS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
