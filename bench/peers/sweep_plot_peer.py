#!/usr/bin/python3
"""What a user would write instead of `junction-sweep --plot FILE cv ND E VD AREA START END`:
numpy computes the capacitance-voltage sweep, the result lines go to standard output in the
window's number text (15 significant digits, "E" layout outside 1e-4 .. 1e15), and matplotlib
draws the chart into a PNG of the window chart's size at twice its scale.

usage: sweep_plot_peer.py FILE ND E VD AREA START END
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def number_text(x):
    if x == 0:
        return "0"
    text = "%.15G" % x
    if "E" in text:
        mantissa, exponent = text.split("E")
        return mantissa + "E" + str(int(exponent))
    return text


def main():
    path = sys.argv[1]
    nd, eps, vd, area, start, end = (float(a) for a in sys.argv[2:8])
    k = eps * 8.854e-12 * 1.602e-19 * nd * 1e6
    s = 1e-9 * area
    v = np.arange(start, end + 1, 1.0)
    c = s * np.sqrt(k / ((vd - v) * 2))
    keep = c > 0
    v, c = v[keep], c[keep]
    sys.stdout.write("".join("%s => %s\n" % (number_text(a), number_text(b)) for a, b in zip(v, c)))

    figure = plt.figure(figsize=(3.93, 1.77), dpi=200)
    axes = figure.add_subplot()
    axes.plot(v, c * 1e12, color="green", linewidth=0.5)
    axes.set_title("容量-電圧特性", color="blue")
    axes.set_xlabel("電圧(V)", color="blue")
    axes.set_ylabel(" 容量C")
    axes.grid(True, linestyle=":", color="gray")
    figure.savefig(path)


main()
