"""Ctrl-C reaches the interpreter during long work: a sweep keeps what finished, a run stops."""

import json
import os
import signal
import subprocess
import sys

import pytest

# The child waits in its progress callback, once a point has finished, for the signal: whenever
# it comes, the work is under way (or, on a machine so busy that every point finished first, done).
CHILD = r"""
import json, sys, time
import kinevar

def progress(fraction):
    if fraction > 0:
        print("started", flush=True)
        while True:
            time.sleep(1)

case = kinevar.Case.defaults()
case["meshModel"] = "periodic"
if sys.argv[1] == "sweep":
    s = kinevar.sweep(case, refine=False, jobs=1, progress=progress, start="static", dense=True)
    s.save(sys.argv[2])
    print(json.dumps({"cancelled": s.cancelled, "finished": s.finished_count,
                      "rows": len(s.table["kv"]), "points": s.point_count}), flush=True)
else:
    try:
        kinevar.run(case, progress=progress)
    except KeyboardInterrupt:
        print(json.dumps({"interrupted": True}), flush=True)
"""


@pytest.mark.parametrize("work", ["sweep", "run"])
def test_ctrl_c_stops_the_work_and_the_interpreter_survives(work, tmp_path):
    child = subprocess.Popen(
        [sys.executable, "-c", CHILD, work, str(tmp_path / "balayage")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
    )
    assert child.stdout.readline() == "started\n"
    child.send_signal(signal.SIGINT)
    out, err = child.communicate()
    assert child.returncode == 0, err
    result = json.loads(out)
    if work == "run":
        assert result == {"interrupted": True}
        return
    assert 1 <= result["finished"] <= result["points"]
    assert result["cancelled"] or result["finished"] == result["points"]
    assert result["rows"] == result["finished"]
    assert os.path.exists(str(tmp_path / "balayage_sweep.csv"))
