#!/usr/bin/env bash
# Instructions of each scene load and the first frames after it, counted by callgrind on the
# main thread, beside a settled frame of the same scene: the Game scene in the scripted game
# (settled: the mean of frames 1000-1099, the jelly flying and landing) and the players screen
# in its script (settled: the mean of frames 280-299, the row at rest between the player's
# presses). Given a second build folder, each figure is printed as before -> after.
#
#   bench/first_frames.sh [build dir] [build dir to compare with]
set -euo pipefail

after="${1:-build}"
before="${2:-}"
fixtures="$(cd "$(dirname "$0")/../tests/fixtures/e2e" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# "frame instructions" lines for the frames of one script: each load, the three frames after
# it, and the settled range as "settled <mean>".
measure() {
    local build="$1" input="$2" frames="$3" settled="$4" dir
    dir="$(mktemp -d -p "$out")"
    local loads
    loads="$("$build/bench/bench_scripted_game" --input "$input" --frames "$frames" |
        awk '/^scene loads/ { on = 1; next } on && /^ +[0-9]/ { print $1 } on && !/^ +[0-9]/ { exit }')"
    local list=""
    for l in $loads; do list="$list$l,$((l + 1)),$((l + 2)),$((l + 3)),"; done
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$dir/cg" \
        "$build/bench/bench_scripted_game" --input "$input" --frames "$frames" \
        --callgrind-frames "$list$settled" >/dev/null 2>&1
    for dump in "$dir"/cg.*-01; do
        label="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
        [ -n "$label" ] || continue
        echo "$label $(sed -n 's/^totals: //p' "$dump")"
    done | awk -v loads="$loads" '
        BEGIN { n = split(loads, l, "\n"); for (i = 1; i <= n; ++i) load[l[i]] = 1 }
        $1 == "frames" { split($2, r, "-"); print "settled", $3 / (r[2] - r[1] + 1); next }
        { print $2, $3, ($2 in load) ? "load" : "" }'
}

table() {
    local name="$1" input="$2" frames="$3" settled="$4"
    measure "$after" "$input" "$frames" "$settled" >"$out/after"
    if [ -n "$before" ]; then measure "$before" "$input" "$frames" "$settled" >"$out/before"; else echo "none 0" >"$out/before"; fi
    echo
    echo "$name (M instructions, x the settled frame)"
    awk '
        FNR == NR { b[$1] = $2; next }
        { a[$1] = $2; kind[$1] = $3; order[++n] = $1 }
        END {
            sb = b["settled"]; sa = a["settled"]
            for (i = 1; i <= n; ++i) {
                f = order[i]
                what = f == "settled" ? "settled" : (kind[f] == "load" ? "load " f : "frame " f)
                if (f in b && sb > 0)
                    printf "  %-14s %8.2f (%5.1f x) -> %8.2f (%5.1f x)\n", what, b[f] / 1e6, b[f] / sb, a[f] / 1e6, a[f] / sa
                else
                    printf "  %-14s %8.2f (%5.1f x)\n", what, a[f] / 1e6, a[f] / sa
            }
        }' "$out/before" <(grep settled "$out/after"; grep -v settled "$out/after" | sort -n)
}

table "Game scene, scripted game" "$fixtures/playthrough.input" 2700 1000-1099
table "Players screen, its script" "$fixtures/players.input" 300 280-299
