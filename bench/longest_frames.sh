#!/usr/bin/env bash
# Instructions of the scripted game's longest frames, counted by callgrind, beside a settled
# frame (the mean of frames 1000-1099, the jelly flying and landing). The frames are picked by
# a plain run's main-thread time; the game replays the same, so callgrind sees the same frames.
#
#   bench/longest_frames.sh [build dir] [how many] [extra bench arguments, e.g. --theme snow]
set -euo pipefail

build="${1:-build}"
count="${2:-10}"
shift $(( $# > 2 ? 2 : $# ))
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

frames="$("$build/bench/bench_scripted_game" --top "$count" "$@" | awk '/^longest/ { on = 1; next } on && !/^ +[0-9]/ { exit } on { print $1 }' | paste -sd, -)"
# Threads are counted apart: the main thread is the first one; loaders and SDL run beside it.
valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out/cg" \
    "$build/bench/bench_scripted_game" --callgrind-frames "$frames,1000-1099" "$@" >/dev/null 2>&1

for dump in "$out"/cg.*-01; do
    label="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
    [ -n "$label" ] || continue
    echo "$label $(sed -n 's/^totals: //p' "$dump")"
done | awk '
    $1 == "frames" { split($2, r, "-"); settled = $3 / (r[2] - r[1] + 1); next }
    { frame[$2] = $3 }
    END {
        printf "settled frame (mean of 1000-1099): %.2f M instructions\n", settled / 1e6
        printf "%8s %14s %10s\n", "frame", "M instr", "x settled"
        for (f in frame) printf "%8d %14.2f %10.1f\n", f, frame[f] / 1e6, frame[f] / settled | "sort -k2 -n -r"
    }'
