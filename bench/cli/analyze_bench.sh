#!/bin/sh
# junction-analyze against a numpy script doing the same job (bench/peers/analyze_peer.py), each
# run as a whole process on the same measured table: reading, the fit, the profile, CSV out.
# Reports wall time and maximum resident memory of both, their ratio, and memory per million
# rows at two sizes (growth no faster than the rows shows as a falling or level figure).
#
# usage: bench/cli/analyze_bench.sh [ROWS] [BUILD_DIR]    (from the source tree, after make build;
#        the peer needs Debian's python3-numpy and the figures GNU time, package time)
set -eu
rows=${1:-1000000}
build=${2:-build}
analyze="$build/junction-analyze"
peer="bench/peers/analyze_peer.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A uniform silicon diode (N = 1e16 cm^-3, V_bi = 0.8 V, 0.785 mm^2) from -10 V to 0 V, with
# 1e-4 relative noise on C, as a meter writes it: comma-separated, nine significant digits.
make_table() {
    awk -v n="$1" 'BEGIN {
        srand(1)
        q = 1.602176634e-19; eps = 8.8541878128e-12 * 11.9; nd = 1e22; a = 0.785e-6
        vt = 0.8 - 1.380649e-23 * 300 / q
        print "# V,C"
        for (i = 0; i < n; i++) {
            v = -10 + 10 * i / (n - 1)
            c = a * sqrt(q * eps * nd / (2 * (vt - v)))
            noise = (rand() + rand() + rand() + rand() - 2) * 1.7320508
            printf "%.8g,%.9g\n", v, c * (1 + 1e-4 * noise)
        }
    }'
}

# Prints "seconds megabytes" for one whole-process run; its standard output goes to $2.
measure() {
    out=$1
    shift
    /usr/bin/time -f "%e %M" -o "$dir/time" "$@" >"$out" 2>"$dir/stderr" || {
        cat "$dir/stderr" >&2
        exit 1
    }
    awk '{ printf "%s %.1f\n", $1, $2 / 1024 }' "$dir/time"
}

for n in $((rows / 4)) "$rows"; do
    make_table "$n" >"$dir/cv.csv"
    size=$(awk '{ s += length($0) + 1 } END { printf "%.1f", s / 1048576 }' "$dir/cv.csv")
    set -- $(measure "$dir/ours.csv" "$analyze" --format csv --permittivity 11.9 \
        --area 0.785mm2 "$dir/cv.csv")
    ours_s=$1 ours_mb=$2
    set -- $(measure "$dir/peer.csv" /usr/bin/python3 "$peer" 11.9 0.785e-6 "$dir/cv.csv")
    peer_s=$1 peer_mb=$2
    # The same job: as many rows, and the same profile where both have a density.
    [ "$(wc -l <"$dir/ours.csv")" = "$(wc -l <"$dir/peer.csv")" ] || {
        echo "row counts differ" >&2
        exit 1
    }
    paste -d, "$dir/ours.csv" "$dir/peer.csv" | awk -F, 'NR > 1 && $5 != "nan" && $10 != "nan" {
        d = $5 / $10 - 1; if (d < 0) d = -d; if (d > worst) worst = d }
        END { if (worst > 1e-6) { printf "profiles differ by %g\n", worst > "/dev/stderr"; exit 1 } }'
    echo "rows $n (file $size MB)"
    awk -v n="$n" -v s="$ours_s" -v m="$ours_mb" -v ps="$peer_s" -v pm="$peer_mb" 'BEGIN {
        printf "  junction-analyze  %6.2f s  %7.1f MB max RSS  %6.1f MB per million rows\n", s, m, m * 1e6 / n
        printf "  numpy peer        %6.2f s  %7.1f MB max RSS  %6.1f MB per million rows\n", ps, pm, pm * 1e6 / n
        printf "  wall-time ratio   %6.3f (goal <= 0.2)\n", s / ps
    }'
done
