"""The scripts of examples/ run as a user runs them, and draw their charts."""

import os
import subprocess
import sys

import numpy as np
import pytest

import kinevar
from conftest import CLI

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "examples")


@pytest.mark.parametrize(
    "script, chart",
    [
        ("kv_three_dampings.py", "kv_amortissement.png"),
        ("ste_by_torque.py", "ets_couples.png"),
        ("compare_with_cli.py", None),
    ],
)
def test_example_runs_and_draws_its_chart(script, chart, tmp_path):
    if chart:
        image = pytest.importorskip("matplotlib.image")
    # A short speed grid: the chart is the same drawing, with fewer points.
    package = os.path.dirname(os.path.dirname(os.path.abspath(kinevar.__file__)))
    env = {**os.environ, "PYTHONPATH": package, "MPLBACKEND": "Agg", "KINEVAR_EXAMPLE_SPEEDS": "6",
           "KINEVAR_CLI": CLI}
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, script)], cwd=tmp_path, env=env,
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    if chart:
        assert done.stdout.rstrip().endswith(chart)
        pixels = image.imread(str(tmp_path / chart))
        height, width = pixels.shape[:2]
        assert width > 800 and height > 400
        # Curves, axes and text: many colours, not a blank canvas.
        assert len(np.unique(pixels.reshape(-1, pixels.shape[2]), axis=0)) > 50
    else:
        assert "DIFFÉRENT" not in done.stdout and done.stdout.count("identique") == 5
