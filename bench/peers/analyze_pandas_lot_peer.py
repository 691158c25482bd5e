#!/usr/bin/python3
"""A lot of files as a user analyses them in one Python process instead of junction-analyze
FILE FILE...: a loop over the files, each read with pandas' C reader, fitted and profiled with
numpy as analyze_pandas_peer.py does it, one summary line per file on standard output.

usage: analyze_pandas_lot_peer.py ER AREA_M2 LIST   (LIST: a file naming one table a line)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from analyze_pandas_peer import analyze  # noqa: E402


def main():
    er, area = float(sys.argv[1]), float(sys.argv[2])
    with open(sys.argv[3]) as listing:
        paths = listing.read().splitlines()
    for path in paths:
        print(path, end=": ")
        analyze(er, area, path, summary=sys.stdout)


if __name__ == "__main__":
    main()
