#!/bin/sh
# junction-analyze against the scripts a user would write instead, each run as a whole process on
# the same measured table, alternately, RUNS times; medians of wall time and maximum resident
# memory. Two jobs, each done the same by both sides:
#   summary: read, fit, windowed-slope profile, print the fit: junction-analyze (text) against
#            pandas' C reader + numpy (bench/peers/analyze_pandas_peer.py);
#   profile: the same, and the whole profile written as CSV: junction-analyze --format csv
#            against the pandas script with --csv (pandas writes it) and against numpy alone
#            (bench/peers/analyze_peer.py, numpy reads and writes).
# Also --inspect (one pass, no analysis) and memory per million rows at two sizes (growth no
# faster than the rows shows as a falling or level figure).
#
# usage: bench/cli/analyze_bench.sh [ROWS] [BUILD_DIR] [RUNS]   (from the source tree, after make
#        build; the peers need Debian's python3-numpy and python3-pandas, the figures GNU time)
set -eu
rows=${1:-1000000}
build=${2:-build}
runs=${3:-3}
analyze="$build/junction-analyze"
numpy_peer="bench/peers/analyze_peer.py"
pandas_peer="bench/peers/analyze_pandas_peer.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The measured table of every analysis benchmark (bench/cli/cv_table.sh).
make_table() {
    "$(dirname "$0")/cv_table.sh" "$1"
}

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

# "seconds megabytes": the medians of a record.
median() {
    sort -n "$1" | awk '{ s[NR] = $1 } END { m = int((NR + 1) / 2); printf "%s ", s[m] }'
    sort -k2 -n "$1" | awk '{ r[NR] = $2 } END { m = int((NR + 1) / 2); print r[m] }'
}

sample="--permittivity 11.9 --area 0.785mm2"
for n in $((rows / 4)) "$rows"; do
    make_table "$n" >"$dir/cv.csv"
    size=$(awk '{ s += length($0) + 1 } END { printf "%.1f", s / 1048576 }' "$dir/cv.csv")
    rm -f "$dir"/*.rec
    i=0
    while [ $i -lt "$runs" ]; do
        measure "$dir/ours_text.rec" "$dir/ours.txt" "$analyze" $sample "$dir/cv.csv"
        measure "$dir/pandas_text.rec" /dev/null /usr/bin/python3 "$pandas_peer" 11.9 0.785e-6 "$dir/cv.csv"
        measure "$dir/ours_csv.rec" "$dir/ours.csv" "$analyze" --format csv $sample "$dir/cv.csv"
        measure "$dir/pandas_csv.rec" "$dir/pandas.csv" /usr/bin/python3 "$pandas_peer" 11.9 0.785e-6 "$dir/cv.csv" --csv
        measure "$dir/numpy_csv.rec" "$dir/numpy.csv" /usr/bin/python3 "$numpy_peer" 11.9 0.785e-6 "$dir/cv.csv"
        measure "$dir/inspect.rec" /dev/null "$analyze" --inspect "$dir/cv.csv"
        i=$((i + 1))
    done
    # The same job: as many rows, and the same profile where all have a density.
    for peer in pandas numpy; do
        [ "$(wc -l <"$dir/ours.csv")" = "$(wc -l <"$dir/$peer.csv")" ] || {
            echo "row counts differ from the $peer script" >&2
            exit 1
        }
        paste -d, "$dir/ours.csv" "$dir/$peer.csv" | awk -F, -v peer="$peer" '
            NR > 1 && $5 != "nan" && $10 != "nan" && $10 != "" {
                d = $5 / $10 - 1; if (d < 0) d = -d; if (d > worst) worst = d }
            END { if (worst > 1e-6) { printf "profiles differ from %s by %g\n", peer, worst > "/dev/stderr"; exit 1 } }'
    done
    echo "rows $n (file $size MB), medians of $runs runs"
    for job in ours_text pandas_text ours_csv pandas_csv numpy_csv inspect; do
        set -- $(median "$dir/$job.rec")
        eval "${job}_s=$1 ${job}_mb=$2"
    done
    awk -v n="$n" -v ot="$ours_text_s" -v otm="$ours_text_mb" -v pt="$pandas_text_s" \
        -v ptm="$pandas_text_mb" -v oc="$ours_csv_s" -v ocm="$ours_csv_mb" -v pc="$pandas_csv_s" \
        -v pcm="$pandas_csv_mb" -v nc="$numpy_csv_s" -v ncm="$numpy_csv_mb" -v is="$inspect_s" \
        -v ism="$inspect_mb" 'BEGIN {
        f = "  %-34s %6.2f s  %7.1f MB max RSS  %6.1f MB per million rows\n"
        printf f, "junction-analyze (summary)", ot, otm, otm * 1e6 / n
        printf f, "pandas + numpy (summary)", pt, ptm, ptm * 1e6 / n
        printf f, "junction-analyze --format csv", oc, ocm, ocm * 1e6 / n
        printf f, "pandas + numpy, profile CSV", pc, pcm, pcm * 1e6 / n
        printf f, "numpy alone, profile CSV", nc, ncm, ncm * 1e6 / n
        printf f, "junction-analyze --inspect", is, ism, ism * 1e6 / n
        printf "  wall-time ratio, summary     %6.3f of pandas (goal <= 0.1)\n", ot / pt
        printf "  wall-time ratio, profile CSV %6.3f of pandas (goal <= 0.1), %.3f of numpy\n", oc / pc, oc / nc
    }'
done
