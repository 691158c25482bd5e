#!/usr/bin/python3
"""The strongest script a user would write instead of junction-analyze: pandas' C reader for
the table, numpy for the Mott-Schottky fit over all points and for the windowed least-squares
derivative of the doping profile. The fit goes to standard error; with --csv the profile is
written as CSV with pandas (shortest round-trip numbers, as junction-analyze writes them).

usage: analyze_pandas_peer.py ER AREA_M2 FILE [--csv]
"""
import sys

import numpy as np
import pandas as pd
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


def analyze(er, area, path, write_csv=False, summary=sys.stderr):
    """Reads one table, fits it and computes its profile; the fit goes to summary."""
    table = pd.read_csv(path, comment="#", header=None, usecols=[0, 1], engine="c",
                        dtype=np.float64).to_numpy()
    order = np.argsort(table[:, 0], kind="stable")
    v = table[order, 0]
    c = table[order, 1]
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
    built_in = intercept_v + thermal if slope < 0 else -intercept_v + thermal

    slopes = windowed_slopes(v, y, 5)
    right_sign = slopes < 0 if slope < 0 else slopes > 0
    with np.errstate(divide="ignore"):
        profile = np.where(right_sign, 2.0 / (Q * EPS0 * er * area**2 * np.abs(slopes)) * 1e-6,
                           np.nan)
    depth = EPS0 * er * area / c * 1e6
    print(f"N = {density:.6g} +/- {density * slope_sigma / abs(slope):.2g} cm^-3, "
          f"V_i = {intercept_v:.6g} V, V_bi = {built_in:.6g} V, "
          f"profile median {np.nanmedian(profile):.6g} cm^-3, depth {depth.min():.4g} um",
          file=summary)
    if write_csv:
        pd.DataFrame({"voltage_V": v, "capacitance_F": c, "inverse_square_per_F2": y,
                      "depth_um": depth, "density_cm3": profile}).to_csv(sys.stdout, index=False)


def main():
    er, area, path = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    analyze(er, area, path, write_csv="--csv" in sys.argv[4:])


if __name__ == "__main__":
    main()
