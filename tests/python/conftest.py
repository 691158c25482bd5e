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
