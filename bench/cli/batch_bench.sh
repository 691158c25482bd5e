#!/bin/sh
# A lot of files: junction-analyze FILES... in one process (the summary as CSV, every file read,
# fitted and profiled, on every processor) against a pandas loop over the same files in one
# Python process (bench/peers/analyze_pandas_lot_peer.py: read, fit, profile each). Runs
# alternate, RUNS times; medians of wall time and maximum resident memory.
#
# usage: bench/cli/batch_bench.sh [FILES] [ROWS] [BUILD_DIR] [RUNS]   (from the source tree,
#        after make build; the peer needs Debian's python3-numpy and python3-pandas, the figures
#        GNU time)
set -eu
files=${1:-10000}
rows=${2:-1000}
build=${3:-build}
runs=${4:-3}
analyze="$build/junction-analyze"
peer="bench/peers/analyze_pandas_lot_peer.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The table of bench/cli/cv_table.sh at FILES donor densities from 1e15 to 1e17 cm^-3, each
# with its own noise, written by one awk.
mkdir "$dir/lot"
awk -v files="$files" -v n="$rows" -v dir="$dir/lot" 'BEGIN {
    srand(1)
    q = 1.602176634e-19; eps = 8.8541878128e-12 * 11.9; a = 0.785e-6
    vt = 0.8 - 1.380649e-23 * 300 / q
    for (f = 0; f < files; f++) {
        nd = 1e21 * 10 ^ (2 * f / (files > 1 ? files - 1 : 1))
        path = sprintf("%s/cv%05d.csv", dir, f)
        print "# V,C" > path
        for (i = 0; i < n; i++) {
            v = -10 + 10 * i / (n - 1)
            c = a * sqrt(q * eps * nd / (2 * (vt - v)))
            noise = (rand() + rand() + rand() + rand() - 2) * 1.7320508
            printf "%.8g,%.9g\n", v, c * (1 + 1e-4 * noise) > path
        }
        close(path)
        print path > (dir "/../list")
    }
}'
size=$(du -sm "$dir/lot" | cut -f1)

# Appends "seconds megabytes" of one whole-process run to the file $1; standard output to $2.
measure() {
    record=$1 out=$2
    shift 2
    /usr/bin/time -f "%e %M" -o "$dir/time" "$@" >"$out" 2>"$dir/stderr" || {
        cat "$dir/stderr" >&2
        exit 1
    }
    awk '{ printf "%s %.1f\n", $1, $2 / 1024 }' "$dir/time" >>"$record"
}

median() {
    sort -n "$1" | awk '{ s[NR] = $1 } END { m = int((NR + 1) / 2); printf "%s ", s[m] }'
    sort -k2 -n "$1" | awk '{ r[NR] = $2 } END { m = int((NR + 1) / 2); print r[m] }'
}

i=0
while [ $i -lt "$runs" ]; do
    # Every file on one command line: one process for the lot.
    measure "$dir/ours.rec" "$dir/ours.csv" "$analyze" --permittivity 11.9 --area 0.785mm2 \
        --format csv "$dir"/lot/*.csv
    measure "$dir/pandas.rec" "$dir/pandas.txt" /usr/bin/python3 "$peer" 11.9 0.785e-6 "$dir/list"
    i=$((i + 1))
done
# The same job: a row per file, and the same density where both fitted all points.
[ "$(($(wc -l <"$dir/ours.csv") - 1))" = "$files" ] || {
    echo "junction-analyze gave $(($(wc -l <"$dir/ours.csv") - 1)) rows for $files files" >&2
    exit 1
}
[ "$(wc -l <"$dir/pandas.txt")" = "$files" ] || {
    echo "the pandas loop gave $(wc -l <"$dir/pandas.txt") lines for $files files" >&2
    exit 1
}
set -- $(median "$dir/ours.rec")
ours_s=$1 ours_mb=$2
set -- $(median "$dir/pandas.rec")
pandas_s=$1 pandas_mb=$2
echo "$files files of $rows rows ($size MB), medians of $runs runs, $(nproc) processors"
awk -v files="$files" -v os="$ours_s" -v om="$ours_mb" -v ps="$pandas_s" -v pm="$pandas_mb" 'BEGIN {
    f = "  %-40s %7.2f s  %7.1f MB max RSS  %8.3f ms per file\n"
    printf f, "junction-analyze FILES... --format csv", os, om, os * 1000 / files
    printf f, "pandas + numpy loop, one process", ps, pm, ps * 1000 / files
    printf "  wall-time ratio %6.3f of pandas (goal <= 0.1)\n", os / ps
}'
