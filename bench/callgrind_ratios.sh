#!/usr/bin/env bash
# Instructions per iteration of the frame benchmark's rows, counted by callgrind, and the same
# ratios the benchmark prints from its times. Instruction counts hold still on a busy machine;
# they do not see cache misses, so the times still matter for large worlds.
#
#   bench/callgrind_ratios.sh [build dir] [benchmark filter]
#
# The defaults are build/ and the physics and headless rows at 10, 50 and 200 jellies.
set -euo pipefail

build="${1:-build}"
filter="${2:-^(physicsStep|plainStep|headlessFrame)/(10|50|200)$}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Each measured loop dumps its own counts, labelled "name/jellies iterations N". The first
# step after settling costs more than the later ones, so every row runs for several. Threads
# are counted apart: SDL's own threads run beside the loop and are no part of it.
valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out/cg" \
    "$build/bench/bench_engine_frame" --benchmark_filter="$filter" --benchmark_min_time=0.3 >/dev/null 2>&1

# A row's dump with the most iterations stands for it (the benchmark grows the count until it
# has run long enough). The dumps are chosen by their count, not their order: file names number
# the dumps, and past nine of them a glob lists them out of order.
for dump in "$out"/cg.*-01; do
    label="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
    [ -n "$label" ] || continue
    total="$(sed -n 's/^totals: //p' "$dump")"
    echo "$label $total"
done | awk '
    {
        split($1, part, "/")
        if (!((part[1], part[2]) in runs) || $3 > runs[part[1], part[2]]) {
            runs[part[1], part[2]] = $3
            per[part[1], part[2]] = $4 / $3
        }
    }
    function table(engine, plain,    i, n, sizes) {
        printf "\n%8s %16s %16s %8s\n", "jellies", engine, plain, "ratio"
        split("1 10 50 200", sizes, " ")
        for (i = 1; i <= 4; ++i) {
            n = sizes[i]
            if ((engine, n) in per && (plain, n) in per)
                printf "%8d %16.0f %16.0f %8.3f\n", n, per[engine, n], per[plain, n], per[engine, n] / per[plain, n]
        }
    }
    END {
        print "instructions per iteration (callgrind)"
        table("physicsStep", "plainStep")
        table("headlessFrame", "plainStep")
    }'
