#!/bin/sh
# Writes the benchmarks' measured table to standard output: a uniform silicon diode
# (N = 1e16 cm^-3, V_bi = 0.8 V, 0.785 mm^2) from -10 V to 0 V in ROWS rows, with 1e-4 relative
# noise on C, as a meter writes it: comma-separated, nine significant digits.
# usage: bench/cli/cv_table.sh ROWS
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
