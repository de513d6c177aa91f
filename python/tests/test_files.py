"""Runs and sweeps through Python write the command line's files, byte for byte."""

import os

import numpy as np
import pytest

import kinevar
from conftest import cli, data, read

RUN_SUFFIXES = ["_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt"]


@pytest.mark.parametrize("name", ["friction500", "tips160", "periodic700"])
def test_run_writes_the_golden_files_and_the_case_of_the_command_line(name, folder):
    case = kinevar.Case.load(data(f"cases/{name}.toml"))
    written = kinevar.run(case).save(os.path.join(folder, "py", name))
    assert len(written) == 5
    for suffix in RUN_SUFFIXES:
        assert read(os.path.join(folder, "py", name + suffix)) == read(data(f"golden/{name}{suffix}")), suffix
    code, _, err = cli("run", data(f"cases/{name}.toml"), "-o", os.path.join(folder, "cli", name))
    assert code == 0, err
    assert read(os.path.join(folder, "py", name + "_cas.toml")) == read(os.path.join(folder, "cli", name + "_cas.toml"))


def file_rows(path):
    rows = []
    with open(path, encoding="cp1252") as f:
        for line in f:
            cells = line.rstrip("\r\n").rstrip("\t").split("\t")
            try:
                rows.append([float(c) for c in cells])
            except ValueError:
                continue
    return np.array(rows)


def test_arrays_are_views_of_the_run_equal_to_the_files_columns(folder):
    case = kinevar.Case.load(data("cases/periodic700.toml"))
    fractions = []
    r = kinevar.run(case, progress=fractions.append)
    assert fractions[-1] == 1.0 and fractions == sorted(fractions)
    r.save(os.path.join(folder, "p"))
    dep = file_rows(os.path.join(folder, "p_dep.txt"))
    acc = file_rows(os.path.join(folder, "p_acc.txt"))
    vit = file_rows(os.path.join(folder, "p_vit.txt"))
    # The files print 7 decimals (time 7, force 7): equal to half a unit of the last digit.
    half = 0.5e-7 * (1 + 1e-9)
    for array, rows in ((r.displacement, dep), (r.velocity, vit), (r.acceleration, acc)):
        assert array.shape == (rows.shape[0], 8)
        assert np.all(np.abs(array - rows[:, 1:9]) <= half)
        assert not array.flags.owndata and not array.flags.writeable
    assert np.all(np.abs(r.time - dep[:, 0]) <= half)
    assert np.all(np.abs(r.force - acc[:, 9]) <= half)
    assert r.deflection.shape == (dep.shape[0],)
    assert r.figures["kv"] == pytest.approx(r.figures["whole_run"]["force_max_N"] / r.figures["static_force_N"])


# A small sweep whose points settle quickly, and a family of three curves over it.
SMALL = dict(speeds=np.linspace(1500, 2500, 3), refine=False)
SMALL_CLI = ["--from", "1500", "--to", "2500", "--count", "3", "--linear", "--no-refine"]


@pytest.mark.parametrize(
    "keywords, arguments, golden",
    [
        ({}, [], "sweep1500"),
        ({"vary": ("motorTorque", [80, 100, 120]), "direction": "up"},
         ["--vary", "motorTorque=80,100,120", "--direction", "up"], None),
        ({"start": "static", "jobs": 1}, ["--start", "static", "--jobs", "1"], None),
    ],
)
def test_sweep_writes_the_bytes_of_the_command_line(keywords, arguments, golden, folder):
    fractions = []
    s = kinevar.sweep(kinevar.Case.defaults(), **SMALL, **keywords, progress=fractions.append)
    assert not s.cancelled and s.finished_count == s.point_count
    assert fractions[-1] == 1.0 and fractions == sorted(fractions)
    s.save(os.path.join(folder, "py", "balayage"))
    if golden:
        expected = data(f"golden/{golden}_sweep")
    else:
        code, _, err = cli("sweep", *SMALL_CLI, *arguments, "-o", os.path.join(folder, "cli", "balayage"))
        assert code == 0, err
        expected = os.path.join(folder, "cli", "balayage_sweep")
    for suffix in (".csv", ".json"):
        assert read(os.path.join(folder, "py", "balayage_sweep" + suffix)) == read(expected + suffix)
    assert len(s.table["kv"]) == s.point_count
    assert {p["curve"] for p in s.peaks} == {c["curve"] for c in s.summary["curves"]}


@pytest.mark.parametrize(
    "python, arguments",
    [
        (lambda c: c.derive(), ["derive", "--json"]),
        (lambda c: kinevar.modes(c).report, ["modes", "--json"]),
    ],
)
def test_derive_and_modes_give_the_json_of_the_command_line(python, arguments):
    import json

    case = kinevar.Case.load(data("cases/friction500.toml"))
    case["meshModel"] = "periodic"
    case["transitionWidth"] = 0.1
    code, out, err = cli(*arguments, data("cases/friction500.toml"), "--set", "meshModel=periodic",
                         "--set", "transitionWidth=0.1")
    assert code == 0, err
    assert python(case) == json.loads(out)
