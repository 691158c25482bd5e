#!/usr/bin/python3
"""What a user would run instead of junction-analyze: numpy reads the table, fits the
Mott-Schottky line over all points, takes the windowed least-squares derivative for the doping
profile and writes the profile as CSV. The fit goes to standard error.

usage: analyze_peer.py ER AREA_M2 FILE [WINDOW]
"""
import sys

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

Q = 1.602176634e-19
K = 1.380649e-23
EPS0 = 8.8541878128e-12


def windowed_slopes(x, y, window):
    """The least-squares slope over the window centred on each point, truncated at the ends
    (never below 3 points), as junction-analyze takes it."""
    n = len(x)
    half = max(min(window, n) // 2, 1)
    slopes = np.empty(n)
    with np.errstate(divide="ignore", invalid="ignore"):
        if n > 2 * half:
            xs = sliding_window_view(x, 2 * half + 1)
            ys = sliding_window_view(y, 2 * half + 1)
            dx = xs - xs.mean(axis=1, keepdims=True)
            dy = ys - ys.mean(axis=1, keepdims=True)
            slopes[half:n - half] = (dx * dy).sum(axis=1) / (dx * dx).sum(axis=1)
        for i in [*range(min(half, n)), *range(max(n - half, half), n)]:
            first, end = max(i - half, 0), min(i + half + 1, n)
            if end - first < 3 and n >= 3:
                first, end = min(first, n - 3), max(end, 3)
            dx = x[first:end] - x[first:end].mean()
            dy = y[first:end] - y[first:end].mean()
            slopes[i] = (dx * dy).sum() / (dx * dx).sum()
    return slopes


def main():
    er, area = float(sys.argv[1]), float(sys.argv[2])
    path = sys.argv[3]
    window = int(sys.argv[4]) if len(sys.argv) > 4 else 5

    data = np.loadtxt(path, delimiter=",", comments="#", usecols=(0, 1), ndmin=2)
    order = np.argsort(data[:, 0], kind="stable")
    v = data[order, 0]
    c = data[order, 1]
    y = 1.0 / (c * c)

    n = len(v)
    dx = v - v.mean()
    dy = y - y.mean()
    sxx = dx @ dx
    slope = (dx @ dy) / sxx
    residuals = dy - slope * dx
    variance = (residuals @ residuals) / (n - 2)
    slope_sigma = np.sqrt(variance / sxx)
    intercept_v = v.mean() - y.mean() / slope
    density = 2.0 / (Q * EPS0 * er * area**2 * abs(slope)) * 1e-6
    thermal = K * 300.0 / Q
    built_in = intercept_v + thermal if slope < 0 else intercept_v - thermal
    print(f"N = {density:.6g} +/- {density * slope_sigma / abs(slope):.2g} cm^-3, "
          f"V_i = {intercept_v:.6g} V, V_bi = {built_in:.6g} V", file=sys.stderr)

    slopes = windowed_slopes(v, y, window)
    right_sign = slopes < 0 if slope < 0 else slopes > 0
    with np.errstate(divide="ignore"):
        profile = np.where(right_sign, 2.0 / (Q * EPS0 * er * area**2 * np.abs(slopes)) * 1e-6,
                           np.nan)
    depth = EPS0 * er * area / c * 1e6
    np.savetxt(sys.stdout, np.column_stack([v, c, y, depth, profile]), fmt="%.17g",
               delimiter=",", comments="",
               header="voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3")


if __name__ == "__main__":
    main()
