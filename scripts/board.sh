#!/usr/bin/env bash
# Sets up, builds and starts the leaderboard server, quivvle-board, on 127.0.0.1 with its board
# in SQLite (board-data/board.sqlite). Extra arguments go to the server (--port, --data-dir,
# --db postgresql://..., --workers; see quivvle-board --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --build build -j"$(nproc)" --target quivvle-board
exec ./build/server/quivvle-board --host 127.0.0.1 "$@"
