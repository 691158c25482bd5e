#!/usr/bin/python3
"""junction.analyze_file against the junction-analyze process and the pandas script on the same
measured table (the one bench/cli/analyze_bench.sh makes: 1,000,000 rows of a uniform silicon
diode), one job done alike by all: read, fit, windowed-slope profile, the fit printed or kept.

  junction-analyze          the whole process, text output (it computes the profile too)
  junction.analyze_file     timed inside Python after `import junction`, in a fresh
                            interpreter each run; the fit and the profile as numpy arrays
  read_table + analyze      the same in two calls, the rows passing through numpy arrays
  pandas + numpy            the whole process of bench/peers/analyze_pandas_peer.py

Runs alternate, RUNS times; medians of wall time and of the peak resident memory of each
process (for the Python calls, the interpreter's with numpy and the package loaded).

usage: bench/python/analyze_file_bench.py [ROWS] [BUILD_DIR] [RUNS]   (from the source tree,
       after make build; the peer needs Debian's python3-pandas)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

# The table of every analysis benchmark: N = 1e16 cm^-3, V_bi = 0.8 V, 0.785 mm^2, -10 V to
# 0 V, 1e-4 relative noise on C, comma-separated.
MAKE_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli", "cv_table.sh")

# Timed in the child after the import; prints "seconds density".
IN_PYTHON = {
    "analyze_file": """
import sys, time, junction
start = time.perf_counter()
result = junction.analyze_file(sys.argv[1], permittivity=11.9, area="0.785mm2")
elapsed = time.perf_counter() - start
print(elapsed, result.fit.donor_density_cm3, len(result.profile.density_cm3))
""",
    "read_table_analyze": """
import sys, time, junction
start = time.perf_counter()
table = junction.read_table(sys.argv[1])
result = junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                          area="0.785mm2")
elapsed = time.perf_counter() - start
print(elapsed, result.fit.donor_density_cm3, len(result.profile.density_cm3))
""",
}


def run_measured(command, environment):
    """(wall seconds, peak RSS in MB, stdout) of one whole process, reaped with wait4 for its
    own resource usage."""
    start = time.perf_counter()
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(command, stdout=out, stderr=err, env=environment)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        if process.returncode != 0:
            sys.exit("{} failed: {}".format(command[0], err.read().decode()))
        return elapsed, usage.ru_maxrss / 1024, out.read().decode()


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
    build = sys.argv[2] if len(sys.argv) > 2 else "build"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    analyze = os.path.join(build, "junction-analyze")
    python = "/usr/bin/python3"
    peer = os.path.join("bench", "peers", "analyze_pandas_peer.py")
    environment = dict(os.environ, PYTHONPATH=os.path.join(build, "python"),
                       PYTHONDONTWRITEBYTECODE="1")

    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "cv.csv")
        with open(table, "w") as out:
            subprocess.run([MAKE_TABLE, str(rows)], stdout=out,
                           check=True)
        megabytes = os.path.getsize(table) / 1048576

        jobs = {
            "junction-analyze (text)": [analyze, "--permittivity", "11.9", "--area", "0.785mm2",
                                        table],
            "junction.analyze_file": [python, "-c", IN_PYTHON["analyze_file"], table],
            "read_table + analyze": [python, "-c", IN_PYTHON["read_table_analyze"], table],
            "pandas + numpy": [python, peer, "11.9", "0.785e-6", table],
        }
        walls = {job: [] for job in jobs}
        inside = {job: [] for job in IN_PYTHON}
        peaks = {job: [] for job in jobs}
        for _ in range(runs):
            for job, command in jobs.items():
                wall, peak, out = run_measured(command, environment)
                walls[job].append(wall)
                peaks[job].append(peak)
                if command[1] == "-c":
                    seconds, density, points = out.split()
                    key = "analyze_file" if "analyze_file" in job else "read_table_analyze"
                    inside[key].append(float(seconds))
                    assert int(points) == rows and abs(float(density) / 1e16 - 1) < 1e-3
        process = statistics.median(walls["junction-analyze (text)"])
        pandas = statistics.median(walls["pandas + numpy"])

    print("rows {} (file {:.1f} MB), medians of {} runs".format(rows, megabytes, runs))
    line = "  {:<44} {:6.3f} s  {:7.1f} MB max RSS"
    for job in jobs:
        print(line.format(job + " (process)", statistics.median(walls[job]),
                          statistics.median(peaks[job])))
    for key, label in (("analyze_file", "junction.analyze_file"),
                       ("read_table_analyze", "read_table + analyze")):
        print("  {:<44} {:6.3f} s".format(label + " (inside Python, after import)",
                                           statistics.median(inside[key])))
    file_call = statistics.median(inside["analyze_file"])
    print("  analyze_file / junction-analyze process   {:6.3f} (goal <= 1.1)".format(
        file_call / process))
    print("  analyze_file / pandas + numpy process     {:6.3f}".format(file_call / pandas))
    print("  read_table + analyze / junction-analyze   {:6.3f}".format(
        statistics.median(inside["read_table_analyze"]) / process))


if __name__ == "__main__":
    main()
