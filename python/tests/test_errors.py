"""Bad input raises InputError with the command line's own message, or TypeError."""

import numpy as np
import pytest

import kinevar
from conftest import cli, data


def setting(name, value):
    def act():
        kinevar.Case.defaults()[name] = value

    return act


def run_with(fast=False, **inputs):
    def act():
        case = kinevar.Case.defaults()
        for name, value in inputs.items():
            case[name] = value
        kinevar.run(case, fast=fast)

    return act


def sweep_with(**keywords):
    return lambda: kinevar.sweep(kinevar.Case.defaults(), refine=False, **keywords)


def mesh_with(torques=None, **inputs):
    def act():
        case = kinevar.Case.defaults()
        for name, value in inputs.items():
            case[name] = value
        kinevar.mesh(case, torques=torques)

    return act


# What Python does, and the command line that refuses the same input (its message must be the
# Python message, line for line).
REFUSED = [
    (setting("foo", 1), ["derive", "--set", "foo=1"]),
    (setting("inputSpeedRpm", float("nan")), ["derive", "--set", "inputSpeedRpm=nan"]),
    (setting("turnCount", 4.5), ["derive", "--set", "turnCount=4.5"]),
    (setting("meshModel", "spline"), ["derive", "--set", "meshModel=spline"]),
    (lambda: kinevar.Case.defaults()["foo"], ["derive", "--set", "foo=0"]),
    (lambda: kinevar.Case.load("absent.toml"), ["derive", "absent.toml"]),
    (lambda: kinevar.Case.load(data("golden/modes_default.txt")), ["derive", data("golden/modes_default.txt")]),
    (run_with(moduleMm=0), ["run", "--set", "moduleMm=0"]),
    (run_with(fast=True), ["run", "--fast"]),
    (sweep_with(steps_per_mesh=0), ["sweep", "--no-refine", "--steps-per-mesh", "0"]),
    (sweep_with(speeds=np.geomspace(0.01, 100, 5)), ["sweep", "--no-refine", "--from", "0.01", "--to", "100.0", "--count", "5"]),
    (sweep_with(vary="nothing=1,2"), ["sweep", "--no-refine", "--vary", "nothing=1,2"]),
    (sweep_with(vary=("moduleMm", [4, 4])), ["sweep", "--no-refine", "--vary", "moduleMm=4,4"]),
    (sweep_with(direction="sideways"), ["sweep", "--no-refine", "--direction", "sideways"]),
    (sweep_with(jobs=0), ["sweep", "--no-refine", "--jobs", "0"]),
    (mesh_with(torques=[50, float("nan")]), ["mesh", "--torques", "50,nan"]),
    (mesh_with(torques=[-5]), ["mesh", "--torques", "-5"]),
    (mesh_with(moduleMm=0), ["mesh", "--set", "moduleMm=0"]),
    (mesh_with(toolDedendumCoef=0), ["mesh", "--set", "toolDedendumCoef=0"]),
    (mesh_with(pinionPoisson=0.6, wheelPoisson=0.7), ["mesh", "--set", "pinionPoisson=0.6", "--set", "wheelPoisson=0.7"]),
]


@pytest.mark.parametrize("act, arguments", REFUSED)
def test_refused_input_says_what_the_command_line_says(act, arguments):
    with pytest.raises(kinevar.InputError) as raised:
        act()
    assert isinstance(raised.value, ValueError)
    code, _, err = cli(*arguments)
    assert code == 2
    for line in str(raised.value).splitlines():
        assert f"kinevar-cli : erreur : {line}" in err


@pytest.mark.parametrize(
    "act, words",
    [
        (setting("turnCount", "4"), "« turnCount » : un nombre est attendu, pas str"),
        (setting("meshModel", 1), "« meshModel » : un texte est attendu, pas int"),
        (setting("tensileContact", 1), "« tensileContact » : True ou False est attendu, pas int"),
        (setting("inputSpeedRpm", True), "un nombre est attendu, pas bool"),
        (lambda: kinevar.run("essai.toml"), "case : un kinevar.Case est attendu, pas str"),
        (lambda: kinevar.run(kinevar.Case.defaults(), fast="yes"), "fast : True ou False"),
        (sweep_with(jobs="2"), "jobs : un nombre est attendu, pas str"),
        (sweep_with(vary=3), "vary : 'nom=v1,v2'"),
        (sweep_with(progress=3), "progress : une fonction"),
        (lambda: kinevar.mesh(kinevar.Case.defaults(), torques="50"), "torques : une suite de pourcentages"),
        (lambda: kinevar.mesh(kinevar.Case.defaults(), torques=[100, True]), "torques : un nombre est attendu, pas bool"),
        (lambda: kinevar.mesh(None), "case : un kinevar.Case est attendu, pas NoneType"),
    ],
)
def test_a_value_of_the_wrong_type_is_a_type_error(act, words):
    with pytest.raises(TypeError, match=words):
        act()


def test_a_run_that_diverges_raises_run_error_with_the_command_lines_message():
    case = kinevar.Case.defaults()
    case["motorTorque"] = 1e307
    with pytest.raises(kinevar.RunError) as raised:
        kinevar.run(case)
    code, _, err = cli("run", "--set", "motorTorque=1e307", "-o", "/nonexistent/never")
    assert code == 1
    assert f"kinevar-cli : erreur : {raised.value}" in err


@pytest.mark.parametrize(
    "act, words",
    [
        (lambda: kinevar.sweep(kinevar.Case.defaults(), speeds=[300, 400, 1000]), "ni l'une ni l'autre"),
        (lambda: kinevar.mesh(kinevar.Case.defaults(), torques=[]), "au moins un couple"),
    ],
)
def test_lists_the_command_line_cannot_state_are_refused(act, words):
    with pytest.raises(kinevar.InputError, match=words):
        act()


def test_a_refused_setting_leaves_the_case_as_it_was():
    case = kinevar.Case.defaults()
    case["turnCount"] = 3
    with pytest.raises(kinevar.InputError):
        case["turnCount"] = 0.5
    assert case["turnCount"] == 3 and case.settings == ["turnCount=3"]
