#!/bin/sh
# Keystrokes in a field of the analysis window with a large file open: the results of the value
# typed should follow the last keystroke of a burst about as soon as they follow a single
# keystroke, since each keystroke cancels the analysis before it. Beside them, junction-analyze on
# the same file, for the cost of one analysis.
#
# usage: bench/analysis_window/window_keys_bench.sh [ROWS] [BUILD_DIR] [KEYSTROKES]   (from the
#        source tree, after make build and the benchmarks' build)
set -eu
rows=${1:-10000000}
build=${2:-build}
keystrokes=${3:-7}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bench/cli/cv_table.sh "$rows" >"$dir/cv.csv"

start=$(date +%s%N)
"$build/junction-analyze" --permittivity 11.9 --area 0.785mm2 "$dir/cv.csv" >/dev/null 2>&1
end=$(date +%s%N)
echo "typing into the permittivity field, $rows rows ($(du -m "$dir/cv.csv" | cut -f1) MB):"
echo "  junction-analyze on the file (read and analyse)  $(((end - start) / 1000000)) ms"
printf '  '
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$dir" \
    "$build/bench/analysis_window/junction-bench-window-keys" "$dir/cv.csv" "$keystrokes" 120 \
    2>"$dir/stderr" || { cat "$dir/stderr" >&2; exit 1; }
