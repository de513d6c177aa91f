#!/usr/bin/env python3
"""Cross-check kinevar-cli's periodic mesh model against the independent
Python model (periodic_model.py).

Four groups of checks, each line of the report naming its group:

RUN        kinevar-cli run --set meshModel=periodic ... against the model's
           four files, byte for byte.  The model evaluates every expression
           in the order the documents write it, so nothing is left to a
           tolerance: a single differing byte fails.
FIGURES    kinevar-cli run --plot: the steady-state figures of BASE_chiffres.txt
           (number of mesh periods, window, dynamic factor, force extremes,
           peak-to-peak transmission error, separated and back-flank shares,
           static force).  The file prints 1 to 4 decimals; a figure agrees
           when the model's value lies within half a unit of the last printed
           digit (plus 1e-6 of that unit for values that sit on a tie).
HARMONICS  the same file's mean and mesh orders 1-5 of the force and of the
           deflection, against exact Fourier integrals of the piecewise-linear
           signal through the samples over the steady window; same tolerance
           (half a unit of the last printed digit).  A program that resamples
           the window (128 points per mesh period) instead of integrating it
           misses by a few tenths of a newton at orders 1-5 and fails here.
SWEEP      kinevar-cli sweep --start static --dense --no-refine: per speed, the
           steps per mesh period, the windows, the convergence flag and the
           response's period in mesh periods exactly, K_v and the force and
           deflection statistics within 1e-9 relative (the model agrees to the
           last bit on the cases below; 1e-9 leaves room for the summation
           order of a sum over thousands of steps), the measured speed, the
           load torque and the separated and back-flank shares within 1e-12;
           without friction, with tooth friction (each point holding its speed
           by its load torque) and with a period-doubled response whose period
           does not divide the tooth count.

Before the program is run, PHYSICS checks the model itself: the mean of the
stiffness wave over a mesh period equals k̄ = kMax (eps - 1 + rho (2 - eps)),
the mesh functions give hand-worked values, and every converged sweep point
carries the static force Tm/rb1 as its mean force within 0.01 % and a mean
deflection between F/kMax and F/(rho kMax).

Usage:
    python3 periodic_cross_check.py [--cli PATH] [--groups RUN,SWEEP,...] [--work DIR] [--keep]
                                    [-k TEXT] [-v]

Exit status 0 when every check agrees, 1 otherwise.
"""

import argparse
import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
import reference_model as ref  # noqa: E402
import periodic_model as pm  # noqa: E402

DEFAULT_CLI = os.path.normpath(os.path.join(HERE, "..", "..", "build", "release", "bin", "kinevar-cli"))
SUFFIXES = ("_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt")

PERIODIC = ["meshModel=periodic"]
FRICTION = ["friction1=0.05", "friction2=0.06", "friction3=0.07"]
# A lightly loaded, lightly damped mesh at its resonance (the first mesh order
# meets the 3231 Hz mode near 5540 rpm) with a play of 0.07 µm: the teeth
# separate and strike the back flanks.
RATTLE = ["centerDistanceMm=150.0001", "motorTorque=2", "loadTorque=2.285714286",
          "inputSpeedRpm=5540", "pointsPerTurn=700", "pinionDampingCoef=0.02"]
ONE_TURN = ["turnCount=1", "pointsPerTurn=700"]

# (name, settings, expectations): expectations name what the model must see in
# the run for the case to test what it is meant to test.
RUN_CASES = [
    ("default periodic", ONE_TURN, {}),
    ("transitions r = 0.2", ONE_TURN + ["transitionWidth=0.2"], {}),
    ("single-contact ratio 0.6", ONE_TURN + ["singleContactRatio=0.6"], {}),
    ("friction 0.05/0.06/0.07", ["turnCount=1", "pointsPerTurn=350"] + FRICTION, {}),
    ("contact ratio 1.82 with r = 0.15", ONE_TURN + ["pinionAddendumCoef=1.25", "wheelAddendumCoef=1.25",
                                                     "transitionWidth=0.15"], {}),
    ("contact ratio above 2 (three pairs at times)", ONE_TURN + ["pinionAddendumCoef=1.4", "wheelAddendumCoef=1.4",
                                                                 "centerDistanceMm=150"], {}),
    ("contact ratio below 1 (gaps)", ONE_TURN + ["pinionAddendumCoef=0.5", "wheelAddendumCoef=0.5",
                                                 "centerDistanceMm=150.5"], {"free": True}),
    ("small play: separations and back-flank impacts", RATTLE + ["turnCount=2"],
     {"back": True, "released": True}),
    ("back-flank impacts with friction", RATTLE + ["turnCount=1"] + FRICTION, {"back": True}),
    ("tensile contact, same rattling case", RATTLE + ["turnCount=2", "tensileContact=true"], {}),
    ("no step: the start-up row alone", ["turnCount=0"], {}),
    ("low speed, 500 rpm", ["turnCount=1", "inputSpeedRpm=500", "pointsPerTurn=2100"], {}),
]

FIGURE_CASES = [
    ("default periodic, 2 turns", ["turnCount=2", "pointsPerTurn=700"]),
    # 28.57 steps per mesh period: the window's start falls between two samples.
    ("default periodic, 2 turns of 1000 points", ["turnCount=2", "pointsPerTurn=1000"]),
    # Less mesh damping than RATTLE: the back-flank impacts last into the steady window.
    ("rattling, 2 turns", RATTLE + ["turnCount=2", "pinionDampingCoef=0.01"]),
]

# (name, settings, from, to, count, expectations); at least 20 steps per mesh period.  Without
# friction the converged points must carry the static force as their mean force; with friction
# the moment arms shrink and the static start bends the shafts across the line of action too.
# Expectations name what the model's points must show for the case to test what it is meant to:
# "period", the response's period in mesh periods; "held", a load torque that took in the
# friction losses (below the balancing one) and a speed held within 0.05 %.
SWEEPS = [
    ("3 speeds from 6000 to 9000 rpm", [], 6000, 9000, 3, {"period": 1}),
    ("friction, 8000 and 9000 rpm", FRICTION, 8000, 9000, 2, {"period": 1, "held": True}),
    # Near twice the mesh mode's frequency a lightly damped mesh answers every other mesh period:
    # with 35 teeth a turn never repeats the one before, and the windows become 36 mesh periods.
    ("period doubled, 35 teeth, 10700 and 10800 rpm", ["pinionDampingCoef=0.02"], 10700, 10800, 2,
     {"period": 2}),
]
SWEEP_STEPS_PER_MESH = 20

GROUPS = ("PHYSICS", "RUN", "FIGURES", "HARMONICS", "SWEEP")


# ------------------------------------------------------------------ helpers

def cli_args(settings):
    out = []
    for item in settings:
        out += ["--set", item]
    return out


def run_cli(cli, args):
    return subprocess.run([cli] + args, capture_output=True)


def model_case(settings):
    case = ref.case_from_settings(PERIODIC + settings)
    case.derive()
    return case


def first_difference(expected, got):
    """(line number, expected line, got line) of the first differing line."""
    exp_lines = expected.split(b"\r\n")
    got_lines = got.split(b"\r\n")
    for i in range(max(len(exp_lines), len(got_lines))):
        e = exp_lines[i] if i < len(exp_lines) else b"<end of file>"
        g = got_lines[i] if i < len(got_lines) else b"<end of file>"
        if e != g:
            return i + 1, e, g
    return None


def first_differing_field(line_a, line_b):
    fa = line_a.split(b"\t")
    fb = line_b.split(b"\t")
    for i in range(max(len(fa), len(fb))):
        a = fa[i] if i < len(fa) else b""
        b = fb[i] if i < len(fb) else b""
        if a != b:
            return i, a.strip(), b.strip()
    return None


# ------------------------------------------------------------------ physics

def physics_problems():
    """The model against the documents' own numbers and against physics."""
    problems = []
    default = model_case([])
    mesh = pm.PeriodicMesh(default)

    def close(got, want, rel):
        return abs(got - want) <= rel * abs(want)

    table = [
        ("mean stiffness, default case (2.3334e8 N/m)", mesh.mean_stiffness(), 2.3334e8, 5e-5),
        ("free play, default case (0.70086 mm)", pm.free_play(default) * 1000.0, 0.70086, 1e-5),
        ("phase of -0.01 rad", mesh.phase(-0.01), mesh.p - 0.01, 1e-12),
        ("phase of 100 pitches + 0.05", mesh.phase(100.0 * mesh.p + 0.05), 0.05, 1e-9),
        ("level at phase 0 (two pairs)", mesh.level(0.0), 1.0, 0.0),
        ("level just past c - p (one pair)", mesh.level(mesh.c - mesh.p + 1e-9), 0.5, 0.0),
        ("force inside the play", mesh.contact(0.1, -0.5 * mesh.g)[0], 0.0, 0.0),
        ("back-flank offset", mesh.contact(0.1, -2.0 * mesh.g)[1], mesh.g, 0.0),
    ]
    ramp = pm.PeriodicMesh(model_case(["transitionWidth=0.2"]))
    table += [
        ("ramp r = 0.2: level at phase 0 is the mid-level", ramp.level(0.0), 0.75, 1e-12),
        ("ramp r = 0.2: level at c - p is the mid-level", ramp.level(ramp.c - ramp.p), 0.75, 1e-12),
        ("ramp r = 0.2: level just before the end of a period", ramp.level(ramp.p * 0.9999),
         0.5 + 0.5 * (0.1 - 0.0001) / 0.2, 1e-9),
    ]
    for name, got, want, rel in table:
        if not close(got, want, rel):
            problems.append("%s: model %r, expected %r" % (name, got, want))
    for settings in ([], ["transitionWidth=0.2"], ["singleContactRatio=0.6"],
                     ["singleContactRatio=0.57", "transitionWidth=0.1"],
                     ["pinionAddendumCoef=1.25", "wheelAddendumCoef=1.25", "transitionWidth=0.15"]):
        case = model_case(settings)
        wave_mesh = pm.PeriodicMesh(case)
        wave = pm.mean_stiffness_of_wave(wave_mesh)
        if not close(wave, wave_mesh.mean_stiffness(), 1e-3):
            problems.append("mean of the stiffness wave %r differs from k-bar %r [%s]"
                            % (wave, wave_mesh.mean_stiffness(), " ".join(settings)))
    return problems


# ---------------------------------------------------------------------- run

def check_derive(cli, settings):
    """kinevar-cli derive --json: the free play and the mean stiffness."""
    proc = run_cli(cli, ["derive", "--json"] + cli_args(PERIODIC + settings))
    if proc.returncode != 0:
        return ["derive failed (%d): %s" % (proc.returncode, proc.stderr.decode(errors="replace"))]
    values = json.loads(proc.stdout.decode())
    case = model_case(settings)
    mesh = pm.PeriodicMesh(case)
    problems = []
    if values.get("freePlay") != pm.free_play(case):
        problems.append("derive: freePlay %r, model %r (max(0, backlash cos alphaW))"
                        % (values.get("freePlay"), pm.free_play(case)))
    got = values.get("meanMeshStiffness")
    if got is None or abs(got - mesh.mean_stiffness()) > 1e-12 * mesh.mean_stiffness():
        problems.append("derive: meanMeshStiffness %r, model %r" % (got, mesh.mean_stiffness()))
    return problems


def check_run(cli, workdir, settings, expect, verbose):
    problems = check_derive(cli, settings)
    base = os.path.join(workdir, "cpp")
    proc = run_cli(cli, ["run", "-o", base] + cli_args(PERIODIC + settings))
    if proc.returncode != 0:
        return problems + ["run failed (%d): %s" % (proc.returncode,
                                                      proc.stderr.decode(errors="replace"))]
    case = ref.case_from_settings(PERIODIC + settings)
    case.derive()
    result = pm.run(case)
    states = [s for s in result.states if s is not None]
    seen = {
        "back": sum(1 for s in states if s.region == -1),
        "free": sum(1 for s in states if s.region == 0),
        "released": sum(1 for s in states if s.released),
    }
    for key in expect:
        if not seen[key]:
            problems.append("the model's run has no %s steps: the case does not test what it should" % key)
    if verbose:
        print("    model: %d steps, %d free (%d released by the no-pull rule), %d on the back flanks"
              % (len(states), seen["free"], seen["released"], seen["back"]))
    model_files = ref.result_files(case, result.histories())
    for suffix in SUFFIXES:
        path = base + suffix
        if not os.path.exists(path):
            problems.append("%s: not written by kinevar-cli" % suffix)
            continue
        with open(path, "rb") as handle:
            cli_bytes = handle.read()
        model_bytes = model_files[suffix]
        with open(os.path.join(workdir, "model" + suffix), "wb") as handle:
            handle.write(model_bytes)
        if cli_bytes != model_bytes:
            line, exp, got = first_difference(model_bytes, cli_bytes)
            text = ("%s: first difference at line %d\n      model: %r\n      cli:   %r"
                    % (suffix, line, exp, got))
            field = first_differing_field(exp, got)
            if field:
                text += "\n      (field %d, 0 = time: model %s, cli %s)" % (
                    field[0], field[1].decode("cp1252"), field[2].decode("cp1252"))
            problems.append(text)
        elif verbose:
            print("    %s identical (%d bytes)" % (suffix, len(cli_bytes)))
    return problems


# ------------------------------------------------------------------ figures

NUMBER = r"(-?[0-9]+(?:\.[0-9]+)?(?:e[-+][0-9]+)?)"


def parse_key_figures(text):
    """The steady-state and harmonics sections of BASE_chiffres.txt:
    {label: [(value, unit of the last digit), ...]} plus 'periods'."""
    figures = {}
    section = None
    for line in text.splitlines():
        if not line.startswith(" "):
            section = line
            match = re.match(r"R\u00e9gime \u00e9tabli : ([0-9]+) derni\u00e8res p\u00e9riodes", line)
            if match:
                figures["periods"] = int(match.group(1))
            continue
        if section is None or ":" not in line:
            continue
        label, _, values = line.partition(" : ")
        label = label.strip()
        numbers = [(float(v), _last_digit(v)) for v in re.findall(NUMBER, values)]
        if section.startswith("R\u00e9gime \u00e9tabli"):
            figures["steady " + label] = numbers
        elif section.startswith("Harmoniques"):
            figures["harmonic " + label] = numbers
        elif section.startswith("R\u00e9f\u00e9rence"):
            figures["reference " + label] = numbers
    return figures


def _last_digit(text):
    mantissa, _, exponent = text.partition("e")
    decimals = len(mantissa.partition(".")[2])
    return 10.0 ** (-decimals + (int(exponent) if exponent else 0))


def _agrees(model_value, printed):
    value, unit = printed
    return abs(model_value - value) <= 0.5 * unit * (1.0 + 1e-6)


def check_figures(cli, workdir, settings, verbose):
    """Returns (figure problems, harmonic problems)."""
    base = os.path.join(workdir, "cpp")
    proc = run_cli(cli, ["run", "--plot", "-o", base] + cli_args(PERIODIC + settings))
    if proc.returncode != 0:
        failed = ["run --plot failed (%d): %s" % (proc.returncode,
                                                    proc.stderr.decode(errors="replace"))]
        return failed, failed
    with open(base + "_chiffres.txt", encoding="utf-8") as handle:
        printed = parse_key_figures(handle.read())
    case = model_case(settings)
    steady = pm.steady_figures(case, pm.run(case))
    figure_problems = []
    harmonic_problems = []

    def compare(problems, key, index, model_value, label):
        numbers = printed.get(key)
        if not numbers or len(numbers) <= index:
            problems.append("%s: not found in BASE_chiffres.txt" % key)
            return
        if not _agrees(model_value, numbers[index]):
            problems.append("%s: file %r, model %.10g" % (label, numbers[index][0], model_value))
        elif verbose:
            print("    %-58s file %-10r model %.10g" % (label, numbers[index][0], model_value))

    if printed.get("periods") != steady.periods:
        figure_problems.append("steady window: file %r mesh periods, model %d"
                               % (printed.get("periods"), steady.periods))
    # The file shows the window from its first sample (the window's own start when a mesh period
    # is a whole number of steps).
    compare(figure_problems, "steady P\u00e9riode", 0, steady.first * case.timeStep * 1000.0,
            "first sample of the steady window [ms]")
    compare(figure_problems, "steady P\u00e9riode", 1, steady.t_end * 1000.0, "steady window end [ms]")
    compare(figure_problems, "steady Facteur dynamique K_v (max. / statique)", 0, steady.kv, "K_v")
    compare(figure_problems, "steady Force de contact maximale", 0, steady.force_max, "largest force [N]")
    compare(figure_problems, "steady Force de contact minimale", 0, steady.force_min, "smallest force [N]")
    compare(figure_problems, "steady Erreur de transmission cr\u00eate \u00e0 cr\u00eate (d\u00e9flexion)", 0,
            steady.deflection_pp * 1e6, "peak-to-peak deflection [um]")
    compare(figure_problems, "steady Flancs s\u00e9par\u00e9s", 0, steady.separated * 100.0,
            "separated [% of steps]")
    compare(figure_problems, "steady Contact sur les flancs arri\u00e8re", 0, steady.back_flank * 100.0,
            "back flanks [% of steps]")
    compare(figure_problems, "reference Force statique (couple moteur / rayon de base)", 0,
            steady.static_force, "static force [N]")
    compare(harmonic_problems, "harmonic Moyenne", 0, steady.force_harmonics[0], "mean force [N]")
    compare(harmonic_problems, "harmonic Moyenne", 1, steady.deflection_harmonics[0] * 1e6,
            "mean deflection [um]")
    for order in range(1, 6):
        key = next((k for k in printed if k.startswith("harmonic Ordre %d " % order)), None)
        if key is None:
            harmonic_problems.append("order %d: not found in BASE_chiffres.txt" % order)
            continue
        frequency = re.search(r"\(" + NUMBER + " Hz\)", key)
        if not frequency or not _agrees(order * steady.mesh_frequency,
                                        (float(frequency.group(1)), _last_digit(frequency.group(1)))):
            harmonic_problems.append("order %d: frequency in %r, model %.10g Hz"
                                     % (order, key, order * steady.mesh_frequency))
        compare(harmonic_problems, key, 0, steady.force_harmonics[order], "order %d force [N]" % order)
        compare(harmonic_problems, key, 1, steady.deflection_harmonics[order] * 1e6,
                "order %d deflection [um]" % order)
    return figure_problems, harmonic_problems


# -------------------------------------------------------------------- sweep

SWEEP_EXACT = ("steps_per_mesh", "windows", "converged", "period_meshes")
SWEEP_RELATIVE = {"kv": 1e-9, "force_max_N": 1e-9, "force_min_N": 1e-9, "force_mean_N": 1e-9,
                  "force_rms_N": 1e-9, "force_std_N": 1e-9, "defl_max_um": 1e-9,
                  "defl_min_um": 1e-9, "defl_mean_um": 1e-9, "defl_pp_um": 1e-9,
                  "measured_rpm": 1e-12, "load_torque_Nm": 1e-12}


def _model_row(point):
    last = point.last
    return {
        "steps_per_mesh": point.steps_per_mesh, "windows": point.windows,
        "converged": 1 if point.converged else 0, "kv": point.kv,
        "force_max_N": last.force_max, "force_min_N": last.force_min,
        "force_mean_N": last.force_mean, "force_rms_N": last.force_rms,
        "force_std_N": last.force_std, "defl_max_um": last.defl_max * 1e6,
        "defl_min_um": last.defl_min * 1e6, "defl_mean_um": last.defl_mean * 1e6,
        "defl_pp_um": last.defl_pp * 1e6, "measured_rpm": last.measured_rpm,
        "separated": last.separated, "back_flank": last.back_flank,
        "period_meshes": point.period_meshes, "load_torque_Nm": point.load_torque,
    }


def check_sweep(cli, workdir, settings, speeds, expect, verbose):
    """Returns (sweep problems, physics problems)."""
    base = os.path.join(workdir, "cpp")
    args = ["sweep", "--start", "static", "--from", str(speeds[0]), "--to", str(speeds[1]),
            "--count", str(speeds[2]), "--dense", "--no-refine",
            "--steps-per-mesh", str(SWEEP_STEPS_PER_MESH), "-o", base] + cli_args(settings)
    proc = run_cli(cli, args)
    if proc.returncode != 0:
        return ["sweep failed (%d): %s" % (proc.returncode, proc.stderr.decode(errors="replace"))], []
    with open(base + "_sweep.csv", newline="") as handle:
        rows = list(csv.DictReader(handle))
    problems = []
    physics = []
    exact_fields = 0
    for row in rows:
        speed = float(row["speed_rpm"])
        point = pm.sweep_point(ref.case_from_settings(PERIODIC + settings), speed,
                               steps_per_mesh_min=SWEEP_STEPS_PER_MESH)
        model = _model_row(point)
        if "period" in expect and point.period_meshes != expect["period"]:
            problems.append("%g rpm: the model's response has period %d, not %d: the case does "
                            "not test what it should" % (speed, point.period_meshes, expect["period"]))
        if expect.get("held"):
            balanced = pm.balanced_load_torque(model_case(settings))
            if not (point.load_torque < balanced
                    and abs(point.last.measured_rpm / speed - 1.0) <= pm.SPEED_HELD):
                problems.append("%g rpm: the model's point was not held at its speed by a lower "
                                "load torque (%r against %r, %r rpm): the case does not test what "
                                "it should" % (speed, point.load_torque, balanced,
                                               point.last.measured_rpm))
        for key in SWEEP_EXACT:
            if int(row[key]) != model[key]:
                problems.append("%g rpm: %s file %s, model %r" % (speed, key, row[key], model[key]))
        for key, rel in SWEEP_RELATIVE.items():
            got = float(row[key])
            if abs(got - model[key]) > rel * abs(model[key]):
                problems.append("%g rpm: %s file %r, model %r (relative %.2e)"
                                % (speed, key, got, model[key], abs(got / model[key] - 1.0)))
            exact_fields += got == model[key]
        for key in ("separated", "back_flank"):
            if abs(float(row[key]) - model[key]) > 1e-12:
                problems.append("%g rpm: %s file %s, model %r" % (speed, key, row[key], model[key]))
        frictionless = all(not item.startswith("friction") for item in settings)
        if frictionless and point.converged:
            last = point.last
            if abs(last.force_mean / point.static_force - 1.0) > 1e-4:
                physics.append("%g rpm: mean force %r is not the static force %r within 0.01 %%"
                               % (speed, last.force_mean, point.static_force))
            case = model_case(settings)
            low = point.static_force / case.kMax
            high = point.static_force / (case.singleContactRatio * case.kMax)
            if not low <= last.defl_mean <= high:
                physics.append("%g rpm: mean deflection %r outside [F/kMax, F/(rho kMax)] = [%r, %r]"
                               % (speed, last.defl_mean, low, high))
        if verbose:
            print("    %g rpm: K_v file %s, model %r; %d windows, period %d, load torque %.10g N m"
                  % (speed, row["kv"], point.kv, point.windows, point.period_meshes,
                     point.load_torque))
    if verbose:
        print("    %d of %d compared values identical to the last bit"
              % (exact_fields, len(rows) * len(SWEEP_RELATIVE)))
    return problems, physics


# --------------------------------------------------------------------- main

def main():
    parser = argparse.ArgumentParser(description="Cross-check kinevar-cli's periodic mesh model.")
    parser.add_argument("--cli", default=os.environ.get("KINEVAR_CLI", DEFAULT_CLI))
    parser.add_argument("--work", help="scratch directory (default: a fresh temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the scratch directory")
    parser.add_argument("-k", dest="select", help="run only checks whose name contains this text")
    parser.add_argument("--groups", default=",".join(GROUPS),
                        help="comma-separated groups to check (default: all of %s)" % ",".join(GROUPS))
    parser.add_argument("-v", "--verbose", action="store_true")
    args = parser.parse_args()
    if not os.path.exists(args.cli):
        print("kinevar-cli not found at %s (use --cli)" % args.cli)
        return 2
    groups = set(g.strip().upper() for g in args.groups.split(",") if g.strip())
    if not groups <= set(GROUPS):
        print("unknown group(s): %s (known: %s)" % (", ".join(sorted(groups - set(GROUPS))),
                                                    ", ".join(GROUPS)))
        return 2

    root = args.work or tempfile.mkdtemp(prefix="kinevar-periodic-xcheck-")
    os.makedirs(root, exist_ok=True)
    cli = os.path.join(root, "kinevar-cli")
    shutil.copy2(args.cli, cli)  # a rebuild during the check cannot mix two builds
    plotter = os.path.join(os.path.dirname(args.cli), "kinevar-plot")
    if os.path.exists(plotter):  # run --plot draws with the program beside it
        shutil.copy2(plotter, os.path.join(root, "kinevar-plot"))
    print("checking %s" % args.cli)
    failures = 0

    def report(group, name, problems):
        nonlocal failures
        if group not in groups:
            return
        if problems:
            failures += 1
            print("FAIL    %-9s %s" % (group, name))
            for p in problems:
                print("    " + p)
        else:
            print("ok      %-9s %s" % (group, name))

    def wanted(name):
        return not args.select or args.select in name

    if "PHYSICS" in groups and wanted("physics"):
        report("PHYSICS", "mesh functions, stiffness wave and its mean", physics_problems())
    for index, (name, settings, expect) in enumerate(RUN_CASES):
        if "RUN" not in groups or not wanted(name):
            continue
        workdir = os.path.join(root, "run%02d" % index)
        os.makedirs(workdir, exist_ok=True)
        report("RUN", "%s   [%s]" % (name, " ".join(settings)),
               check_run(cli, workdir, settings, expect, args.verbose))
    has_plotter = os.path.exists(os.path.join(root, "kinevar-plot"))
    for index, (name, settings) in enumerate(FIGURE_CASES):
        if not groups & {"FIGURES", "HARMONICS"} or not wanted(name):
            continue
        if not has_plotter:
            print("skipped FIGURES and HARMONICS, %s: no kinevar-plot beside kinevar-cli "
                  "(run --plot needs it)" % name)
            continue
        workdir = os.path.join(root, "figures%02d" % index)
        os.makedirs(workdir, exist_ok=True)
        figures, harmonics = check_figures(cli, workdir, settings, args.verbose)
        report("FIGURES", "steady state, %s" % name, figures)
        report("HARMONICS", "mesh orders 0-5, exact integrals, %s" % name, harmonics)
    for index, (name, settings, low, high, count, expect) in enumerate(SWEEPS):
        if not groups & {"SWEEP", "PHYSICS"} or not wanted("sweep " + name):
            continue
        workdir = os.path.join(root, "sweep%02d" % index)
        os.makedirs(workdir, exist_ok=True)
        sweep, physics = check_sweep(cli, workdir, settings, (low, high, count), expect,
                                     args.verbose)
        report("SWEEP", "static start, dense step, %s" % name, sweep)
        if not settings:
            report("PHYSICS", "converged sweep points: mean force Tm/rb1, mean deflection in "
                   "[F/kMax, F/(rho kMax)]", physics)

    if not args.keep and not args.work:
        shutil.rmtree(root, ignore_errors=True)
    else:
        print("scratch files in %s" % root)
    print("all checks agree" if failures == 0 else "%d check(s) disagree" % failures)
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
