#!/bin/sh
# Writes a measured table of ROWS rows in one of the shapes the automatic fit range meets, to
# standard output: a silicon Schottky diode (0.785 mm^2, V_bi = 0.7 V, 300 K) made from the
# depletion formula with 2e-4 relative noise on C, nine significant digits.
#   uniform       N = 1e16 cm^-3 from -10 V to 0 V
#   two_step      1e16 cm^-3 down to 0.5 um, 3e15 below, -10 V to 0 V
#   plateau       full depletion below -8 V (C stays), -20 V to 0 V
#   forward_bias  past 0.6 V the diffusion capacitance takes over, -5 V to 1 V
#   pure_noise    a capacitance that only scatters (5 %), -5 V to 0 V
#   flat          C constant on voltages written to 7 decimals from -0.0000000 V down
# usage: bench/cli/shape_table.sh SHAPE ROWS
awk -v shape="$1" -v n="$2" 'BEGIN {
    srand(1)
    q = 1.602176634e-19; eps = 8.8541878128e-12 * 11.9; a = 0.785e-6
    vt = 0.7 - 1.380649e-23 * 300 / q
    first = -10; last = 0
    if (shape == "plateau") first = -20
    if (shape == "forward_bias") { first = -5; last = 1 }
    if (shape == "pure_noise") first = -5
    print "V,C"
    for (i = 0; i < n; i++) {
        noise = (rand() + rand() + rand() + rand() - 2) * 1.7320508
        if (shape == "flat") {
            printf "%.7f,%.9g\n", -i * 1e-7, 1e-10
            continue
        }
        v = first + (last - first) * i / (n - 1)
        if (shape == "pure_noise") {
            printf "%.8g,%.9g\n", v, 1e-10 * (1 + 0.05 * noise)
            continue
        }
        u = v
        if (shape == "plateau" && u < -8) u = -8
        if (shape == "forward_bias" && u > 0.6) u = 0.6
        potential = vt - u
        if (shape == "two_step") {
            w1 = sqrt(2 * eps * potential / (q * 1e22))
            if (w1 <= 0.5e-6) w = w1
            else w = sqrt(0.25e-12 + (2 * eps * potential / q - 1e22 * 0.25e-12) / 3e21)
            c = eps * a / w
        } else {
            c = a * sqrt(q * eps * 1e22 / (2 * potential))
        }
        if (shape == "forward_bias" && v > 0.6) c *= exp((v - 0.6) / 0.04)
        printf "%.8g,%.9g\n", v, c * (1 + 2e-4 * noise)
    }
}'
