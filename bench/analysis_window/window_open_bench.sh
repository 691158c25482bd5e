#!/bin/sh
# Opening a measured file in the analysis window, up to the first paint of its charts, against
# junction-analyze on the same file (the text results), each a whole process, alternately, RUNS
# times; medians of the wall times. The goal: the window within the command line's time plus
# 0.25 s.
#
# usage: bench/analysis_window/window_open_bench.sh [ROWS] [BUILD_DIR] [RUNS]   (from the source
#        tree, after make build)
set -eu
rows=${1:-1000000}
build=${2:-build}
runs=${3:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bench/cli/cv_table.sh "$rows" >"$dir/cv.csv"

# Wall milliseconds of one run, its output thrown away.
milliseconds() {
    start=$(date +%s%N)
    "$@" >/dev/null 2>"$dir/stderr" || { cat "$dir/stderr" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

: >"$dir/window"
: >"$dir/cli"
for i in $(seq "$runs"); do
    milliseconds env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$dir" \
        "$build/bench/analysis_window/junction-bench-window-open" "$dir/cv.csv" >>"$dir/window"
    cat "$dir/stderr" >>"$dir/phases"
    milliseconds "$build/junction-analyze" --permittivity 11.9 --area 0.785mm2 "$dir/cv.csv" \
        >>"$dir/cli"
done
window=$(median <"$dir/window")
cli=$(median <"$dir/cli")
echo "opening $rows rows ($(du -m "$dir/cv.csv" | cut -f1) MB), median of $runs whole-process runs:"
echo "  analysis window, to the first painted charts  $window ms"
echo "  junction-analyze (text results)               $cli ms"
echo "  difference                                    $((window - cli)) ms (goal <= 250)"
echo "  the window's own phases, last run: $(tail -n 1 "$dir/phases")"
