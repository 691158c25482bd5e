import os
import subprocess

import pytest


@pytest.fixture
def junction_sweep():
    """Runs the built junction-sweep (its path in JUNCTION_SWEEP, set by CTest) in the C locale,
    so that its decimal separator is "."; returns the finished process."""
    program = os.environ.get("JUNCTION_SWEEP")
    if not program:
        pytest.fail("JUNCTION_SWEEP must name the built junction-sweep program")
    environment = dict(os.environ, LC_ALL="C")

    def run(*args):
        return subprocess.run(
            [program, *args], capture_output=True, encoding="utf-8", env=environment, check=False
        )

    return run


@pytest.fixture
def junction_analyze():
    """Runs the built junction-analyze (its path in JUNCTION_ANALYZE, set by CTest) with the
    given arguments; returns the finished process, its output as str."""
    program = os.environ.get("JUNCTION_ANALYZE")
    if not program:
        pytest.fail("JUNCTION_ANALYZE must name the built junction-analyze program")

    def run(*args, cwd=None):
        return subprocess.run(
            [program, *args], capture_output=True, encoding="utf-8", cwd=cwd, check=False
        )

    return run
