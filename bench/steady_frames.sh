#!/usr/bin/env bash
# How even the frames of a long autoplayed run are, in every theme: each theme plays ten
# minutes (36000 frames of 1/60 s) of the same seed's run with the autoplayer, headless, and
# the row gives the main thread's median, p99 and longest frame, scene loads and first frames
# included. The autoplayer's own thinking is taken out of each frame (a player's phone does
# none of it). Themes run one after another, so they do not slow each other down; a busy
# machine still shows in the p99. The last column is p99 over median of the frames the
# autoplayer left alone (its trial runs leave the caches cold for the game's work after them).
#
#   bash bench/steady_frames.sh [build dir] [seed] [frames]
set -euo pipefail

build="${1:-build}"
seed="${2:-1}"
frames="${3:-36000}"
binary="$build/bench/bench_scripted_game"
[[ -x "$binary" ]] || { echo "no $binary: build it first (cmake --build $build --target bench_scripted_game)" >&2; exit 2; }

printf "%-8s %10s %10s %10s %12s %8s\n" theme "median ms" "p99 ms" "max ms" "p99/median" "alone"
for theme in dirt grass planet sand snow stone; do
    "$binary" --autoplay "$seed" --frames "$frames" --theme "$theme" --top 0 | awk -v theme="$theme" '
        $1 == "median" { median = $2 }
        $1 == "p99" { p99 = $2 }
        $1 == "max" { longest = $2 }
        $1 == "alone" { alone = $6 }
        END { printf "%-8s %10.3f %10.3f %10.3f %12.2f %8.2f\n", theme, median, p99, longest, p99 / median, alone }'
done
