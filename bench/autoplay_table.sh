#!/usr/bin/env bash
# How far the autoplayer gets: every seed played headless for 36000 frames (ten minutes of game
# time), one row per seed with the distance of each game it finished and the piece under the
# point where that game ended, then the median and the best. The game still running when the
# frames run out is left out of the figures (shown last, in brackets, with how far it had got);
# a game the autoplayer gave up (it came to rest where no pull can start, or made no headway
# for 30 pulls, and restarted from the pause panel) counts, marked with a star.
#
#   bash bench/autoplay_table.sh [build dir] [first seed] [last seed] [frames]
#
# Defaults: ./build, seeds 1 to 20, 36000 frames. QUIVVLE_JOBS runs that many seeds at once
# (default 4).
set -euo pipefail

build=${1:-build}
first=${2:-1}
last=${3:-20}
frames=${4:-36000}
jobs=${QUIVVLE_JOBS:-4}
binary="$build/quivvle"
[[ -x "$binary" ]] || { echo "no $binary: build it first (cmake --build $build --target quivvle)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seq "$first" "$last" | xargs -P "$jobs" -I{} \
    "$binary" --headless --autoplay --seed {} --frames "$frames" --data-dir "$work/data-{}" --log "$work/{}.log" \
    >/dev/null 2>&1

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) printf "%.1f", v[(NR + 1) / 2]; else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "| seed | games: distance (m) on the piece that ended it | median | best |"
echo "| --- | --- | --- | --- |"
: >"$work/all"
: >"$work/unfinished"
for seed in $(seq "$first" "$last"); do
    log="$work/$seed.log"
    # "[autoplay] game over: 87.6m / 90.0m  on Crusher(Clone)", or "[autoplay] stuck: 99.6m on
    # StickyColumn(Clone)" for a game given up where no pull could start (marked with a star).
    games=$(grep -E '\[autoplay\] (game over|stuck):' "$log" |
            sed -E 's/.*game over: ([0-9.]+)m .* on (.*)$/\1 \2/; s/.*stuck: ([0-9.]+)m on (.*)$/\1 \2*/' || true)
    cells=$(printf '%s\n' "$games" | awk 'NF { sub(/\(Clone\)/, "", $2); printf "%s%s %s", (n++ ? ", " : ""), $1, $2 }')
    # How far the unfinished game had got: the distance shown at its last pull ("pull 12 at 87.3m").
    running=$(tac "$log" | grep -m1 -E '\[autoplay\] (pull|game over|stuck)' | sed -nE 's/.* pull [0-9]+ at ([0-9.]+)m .*/\1/p' || true)
    [[ -n "$running" ]] && cells="$cells${cells:+, }($running playing)" && echo "$running" >>"$work/unfinished"
    printf '%s\n' "$games" | awk 'NF { print $1 }' >"$work/seed"
    cat "$work/seed" >>"$work/all"
    best=$(sort -n "$work/seed" | tail -1)
    echo "| $seed | $cells | $(median <"$work/seed") | ${best:--} |"
done
passes=$(awk '$1 >= 369 { n++ } END { print n + 0 }' "$work/all")
late=$(awk '$1 >= 369 { n++ } END { print n + 0 }' "$work/unfinished")
echo
echo "$(wc -l <"$work/all") games over seeds $first to $last: median $(median <"$work/all") m," \
     "best $(sort -n "$work/all" | tail -1) m; $passes of them passed the restart portal (369 m)," \
     "and $late of the $(wc -l <"$work/unfinished") games still running at the end had passed it."
