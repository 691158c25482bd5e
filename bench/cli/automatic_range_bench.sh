#!/bin/sh
# The automatic fit range on large files of every shape it meets (bench/cli/shape_table.sh):
# junction-analyze as a whole process on each, median wall and CPU seconds and the largest
# resident memory over RUNS runs, and the range it chose. Every step of the choice costs at most
# O(n log n), so ten times the rows should cost about ten times the time.
#
# usage: bench/cli/automatic_range_bench.sh [ROWS] [BUILD_DIR] [RUNS]   (after make build)
set -eu
rows=${1:-10000000}
build=${2:-build}
runs=${3:-3}
analyze="$build/junction-analyze"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf '%-14s %9s %10s %8s %8s  %s\n' shape rows "wall (s)" "cpu (s)" "MB" "fit range"
for shape in uniform two_step plateau forward_bias pure_noise flat; do
    "$(dirname "$0")/shape_table.sh" "$shape" "$rows" >"$dir/table.csv"
    rm -f "$dir/record"
    i=0
    while [ $i -lt "$runs" ]; do
        /usr/bin/time -f "%e %U %S %M" -o "$dir/time" "$analyze" --permittivity 11.9 \
            --area 0.785mm2 "$dir/table.csv" >"$dir/out" 2>/dev/null || true
        awk '{ printf "%s %.2f %.1f\n", $1, $2 + $3, $4 / 1024 }' "$dir/time" >>"$dir/record"
        i=$((i + 1))
    done
    wall=$(sort -n "$dir/record" | awk '{ s[NR] = $1 } END { print s[int((NR + 1) / 2)] }')
    cpu=$(sort -k2 -n "$dir/record" | awk '{ s[NR] = $2 } END { print s[int((NR + 1) / 2)] }')
    memory=$(sort -k3 -n "$dir/record" | awk 'END { print $3 }')
    range=$(sed -n 's/^fit range *//p' "$dir/out" | cut -c1-60)
    printf '%-14s %9s %10s %8s %8s  %s\n' "$shape" "$rows" "$wall" "$cpu" "$memory" "$range"
done
