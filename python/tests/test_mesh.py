"""kinevar.mesh gives the numbers, the text and the table of kinevar-cli mesh."""

import json
import os
import warnings

import numpy as np
import pytest

import kinevar
from conftest import cli, data, read


def case_of(name, settings):
    case = kinevar.Case.load(data(f"cases/{name}.toml")) if name else kinevar.Case.defaults()
    for key, value in settings.items():
        case[key] = value
    return case


def arguments_of(name, settings, torques):
    arguments = [data(f"cases/{name}.toml")] if name else []
    for key, value in settings.items():
        arguments += ["--set", f"{key}={value}"]
    if torques is not None:
        arguments += ["--torques", ",".join(str(t) for t in torques)]
    return arguments


# The default case at the default torques (the golden table); relieved teeth on a periodic case
# at torques of its own, one of them not a whole percent; and long addenda, whose contact ratio
# above 2 puts three pairs in contact and leaves no single contact to suggest a relief for.
MESHES = [
    (None, {}, None, "mesh_default.csv"),
    ("periodic700", {"pinionTipReliefUm": 8.0, "wheelTipReliefUm": 5.0}, [40, 100, 137.5], None),
    (None, {"pinionAddendumCoef": 1.3, "wheelAddendumCoef": 1.3, "pressureAngleDeg": 14.5}, [100], None),
]


@pytest.mark.parametrize("name, settings, torques, golden", MESHES)
def test_mesh_gives_the_json_text_and_table_bytes_of_the_command_line(name, settings, torques, golden, folder):
    m = kinevar.mesh(case_of(name, settings), torques=torques)
    arguments = arguments_of(name, settings, torques)
    code, out, err = cli("mesh", *arguments, "--json")
    assert code == 0, err
    assert m.report == json.loads(out)
    assert len(m.torques) == len(torques or [25, 50, 100, 150])
    assert (m.torques[0]["suggested_relief_um"] is None) == (m.path["contactRatio"] > 2)

    cli_base = os.path.join(folder, "cli", "engrenement")
    code, out, err = cli("mesh", *arguments, "-o", cli_base)
    assert code == 0, err
    assert out == m.text + f"Fichier écrit : {cli_base}_mesh.csv\n"
    written = m.save(os.path.join(folder, "py", "engrenement"))
    assert written == os.path.join(folder, "py", "engrenement_mesh.csv")
    assert read(written) == read(cli_base + "_mesh.csv")
    if golden:
        assert read(written) == read(data(f"golden/{golden}"))


def cell(value):
    return "" if np.isnan(value) else "%.10g" % value


@pytest.mark.parametrize("name, settings, torques, golden", MESHES)
def test_arrays_are_the_tables_columns_to_its_printed_digits(name, settings, torques, golden):
    m = kinevar.mesh(case_of(name, settings), torques=torques)
    rows = [line.split(";") for line in m.csv_text.splitlines()[1:]]
    n, pairs = m.pair_stiffness.shape
    assert len(rows) == n == len(m.phase) == len(m.tvms)
    assert m.position.shape == (n, pairs)
    assert m.ste.shape == (len(m.torques), n) and m.load_share.shape == (len(m.torques), n, pairs)
    for k, row in enumerate(rows):
        expected = [m.phase[k], *m.position[k], *m.pair_stiffness[k], m.tvms[k]]
        for t in range(len(m.torques)):
            expected += [m.ste[t, k], *m.load_share[t, k]]
        assert row == [cell(v) for v in expected], k
    for array in (m.phase, m.position, m.pair_stiffness, m.tvms, m.ste, m.load_share):
        assert not array.flags.writeable and not array.flags.owndata


@pytest.mark.parametrize(
    "settings, expected",
    [
        # Read by the mesh, whatever model the case runs with: no word of an unread input.
        ({"pinionTipReliefUm": 10.0}, []),
        # The gear body's fit extrapolated: the command's warning, and the mesh is still made.
        ({"shaft1DiameterMm": 5.0}, ["« dia. arbre 1 [mm] » (Arbre 1 (moteur), Définition, shaft1DiameterMm) = 5 :"]),
    ],
)
def test_warnings_are_those_of_the_command_line(settings, expected):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        m = kinevar.mesh(case_of(None, settings), torques=[100])
    assert [str(w.message) for w in caught] == m.warnings
    assert len(m.warnings) == len(expected)
    _, _, err = cli("mesh", *arguments_of(None, settings, [100]), "--json")
    for warning, start in zip(m.warnings, expected):
        assert warning.startswith(start)
        assert f"kinevar-cli : avertissement : {warning}\n" in err
