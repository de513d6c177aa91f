#!/usr/bin/env python3
"""Cross-check kinevar-cli against the independent Python model.

For every case of the table below it runs
    kinevar-cli run -o DIR/cpp --set ...      (four result files)
    kinevar-cli derive --json --set ...       (normalised inputs, derived values)
and the Python model on the same settings, then compares the four files byte for
byte and every derived value bit for bit. Before the cases it checks the
model's printf emulation against the C library's snprintf and the model's
building blocks against hand-worked values. Cases flagged FINITE must also
give files without inf or NaN.

Usage:
    python3 cross_check.py [--cli PATH] [--work DIR] [--keep] [-k SUBSTRING] [-v]

Exit status 0 when every case agrees, 1 otherwise.
"""

import argparse
import ctypes
import ctypes.util
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
import reference_model as ref  # noqa: E402

DEFAULT_CLI = os.path.normpath(os.path.join(HERE, "..", "..", "build", "release", "bin", "kinevar-cli"))
SUFFIXES = ("_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt")

FRICTION = ["friction1=0.05", "friction2=0.06", "friction3=0.07"]
MAX_POINTS_PER_TURN = 20000


def _highest_natural_frequency(settings):
    """Largest eigenfrequency [rad/s] of M^-1 K with the full mesh stiffness
    and no friction (power iteration; M^-1 K is similar to a symmetric matrix)."""
    case = ref.case_from_settings(settings)
    case.derive()
    n = ref.N_DOF
    M = [0.0] * (n * n)
    C = [0.0] * (n * n)
    K = [0.0] * (n * n)
    case.assemble_mass_matrix(n, M)
    case.assemble_damping_stiffness(n, C, K, 0.0, case.kMax, [0.0, 0.0, 0.0], 0.0)
    A = [K[i * n + j] / M[i * n + i] for i in range(n) for j in range(n)]
    v = [1.0] * n
    lam = 0.0
    for _ in range(3000):
        w = [sum(A[i * n + j] * v[j] for j in range(n)) for i in range(n)]
        lam = max(abs(x) for x in w)
        v = [x / lam for x in w]
    return math.sqrt(lam)


def stable(settings):
    """Append the number of points per turn that keeps the central-difference
    scheme well inside its stability limit dt < 2 / w_max (half of it)."""
    case = ref.case_from_settings(settings)
    case.derive()
    dt_limit = 2.0 / _highest_natural_frequency(settings)
    points = int(math.ceil(2.0 * math.pi / (case.omega * 0.5 * dt_limit)))
    points = max(100, min(points, MAX_POINTS_PER_TURN))
    return [s for s in settings if not s.startswith("pointsPerTurn=")] + ["pointsPerTurn=%d" % points]


def _random_cases(seed, count):
    """Sensible random cases, reproducible from the seed."""
    rng = random.Random(seed)
    cases = []
    for index in range(count):
        z1 = rng.randint(12, 60)
        z2 = rng.randint(z1, 110)
        module = rng.choice([2.0, 2.5, 3.0, 4.0, 5.0, 6.0])
        add1 = round(rng.uniform(0.8, 1.3), 3)
        add2 = round(rng.uniform(0.8, 1.3), 3)
        a0 = (max(z1, 18) + max(z2, 18)) * module * 0.5
        centre = round(a0 + rng.uniform(-0.5, 0.6) * module, 3)
        rpm = round(rng.uniform(500.0, 6000.0), 1)
        torque = round(rng.uniform(20.0, 400.0), 2)
        ratio = max(z2, 18) / max(z1, 18)
        load = round(torque * ratio * rng.uniform(0.85, 1.15), 3)
        settings = [
            "turnCount=1",
            "pinionTeeth=%d" % z1,
            "wheelTeeth=%d" % z2,
            "moduleMm=%r" % module,
            "pinionAddendumCoef=%r" % add1,
            "wheelAddendumCoef=%r" % add2,
            "centerDistanceMm=%r" % centre,
            "pressureAngleDeg=%r" % rng.choice([14.5, 17.5, 20.0, 22.5, 25.0]),
            "pinionWidthMm=%r" % round(rng.uniform(15.0, 60.0), 2),
            "wheelWidthMm=%r" % round(rng.uniform(15.0, 60.0), 2),
            "inputSpeedRpm=%r" % rpm,
            "motorTorque=%r" % torque,
            "loadTorque=%r" % load,
            "maxMeshStiffness=%r" % round(rng.uniform(1.0e8, 6.0e8), -5),
            "pinionDampingCoef=%r" % round(rng.uniform(0.02, 0.2), 4),
            "friction1=%r" % round(rng.uniform(0.0, 0.1), 4),
            "friction2=%r" % round(rng.uniform(0.0, 0.1), 4),
            "friction3=%r" % round(rng.uniform(0.0, 0.1), 4),
            "motorInertia=%r" % round(rng.uniform(0.002, 0.05), 5),
            "loadInertia=%r" % round(rng.uniform(0.05, 1.0), 4),
            "shaft1L11Mm=%r" % round(rng.uniform(30.0, 120.0), 1),
            "shaft1L12Mm=%r" % round(rng.uniform(30.0, 120.0), 1),
            "shaft1L13Mm=%r" % round(rng.uniform(10.0, 60.0), 1),
            "shaft2L21Mm=%r" % round(rng.uniform(30.0, 120.0), 1),
            "shaft2L22Mm=%r" % round(rng.uniform(30.0, 120.0), 1),
            "shaft2L23Mm=%r" % round(rng.uniform(10.0, 60.0), 1),
            "shaft1DiameterMm=%r" % round(rng.uniform(15.0, 40.0), 1),
            "shaft2DiameterMm=%r" % round(rng.uniform(15.0, 40.0), 1),
            "shaft1Poisson=%r" % round(rng.uniform(0.25, 0.33), 3),
            "shaft2Young=%r" % round(rng.uniform(1.9e11, 2.1e11), -8),
            "pinionDensity=%r" % round(rng.uniform(7000.0, 8000.0), 1),
        ]
        cases.append(("random-%02d" % index, stable(settings), FINITE))
    return cases


# Flags: FINITE = every number of the product's files must be finite (the
# run is expected to stay bounded); ANY = no such expectation (coarse steps
# beyond the stability limit, which drive the histories to inf and NaN and
# so exercise those paths of the arithmetic and of the number printing).
FINITE = "finite"
ANY = "any"
ONE = ["turnCount=1"]

CASES = [
    ("defaults, 1 turn", ONE, FINITE),
    ("defaults as they stand (2 turns, 5000 points)", [], FINITE),
    ("tiny time step, near-ties in the time column", ONE + ["pointsPerTurn=1000",
                                                            "inputSpeedRpm=68571.42857142857"], FINITE),
    ("500 points per turn at 2000 rpm (dt 6e-05)", ONE + ["pointsPerTurn=500", "inputSpeedRpm=2000"], FINITE),
    ("friction 0.05/0.06/0.07", ONE + ["pointsPerTurn=500"] + FRICTION, FINITE),
    ("friction, 2 turns", stable(["turnCount=2"] + FRICTION), FINITE),
    ("centre 150 (standard)", stable(ONE + ["centerDistanceMm=150"]), FINITE),
    ("centre 150 with friction", stable(ONE + ["centerDistanceMm=150"] + FRICTION), FINITE),
    ("centre 100 (raised to standard)", stable(ONE + ["centerDistanceMm=100"]), FINITE),
    ("centre 157.9 (tip radii, zero contact ratio)", stable(ONE + ["centerDistanceMm=157.9"]), FINITE),
    ("centre 160 (clamped to 158)", stable(ONE + ["centerDistanceMm=160"]), FINITE),
    ("centre 160 with friction", stable(ONE + ["centerDistanceMm=160"] + FRICTION), FINITE),
    ("centre 157.9 with friction", stable(ONE + ["centerDistanceMm=157.9"] + FRICTION), FINITE),
    ("centre 157.9 with friction, 200 points", ONE + ["pointsPerTurn=200", "centerDistanceMm=157.9"] + FRICTION, FINITE),
    ("tooth counts 10 and -3", stable(ONE + ["pinionTeeth=10", "wheelTeeth=-3"]), FINITE),
    ("negative widths", stable(ONE + ["pinionWidthMm=-1", "wheelWidthMm=-1"]), FINITE),
    ("negative wheel width only", stable(ONE + ["wheelWidthMm=-1"] + FRICTION), FINITE),
    ("negative shaft lengths", stable(ONE + ["shaft1L11Mm=-1", "shaft1L12Mm=-3", "shaft1L13Mm=-2",
                                             "shaft2L21Mm=-2", "shaft2L22Mm=-1", "shaft2L23Mm=-5"]), FINITE),
    ("negative widths and lengths", stable(ONE + ["pinionWidthMm=-1", "wheelWidthMm=-2",
                                                  "shaft1L12Mm=-1", "shaft2L21Mm=-1"] + FRICTION), FINITE),
    ("module -3, 5 teeth, centre 170 (200 points, diverges)",
     ONE + ["pointsPerTurn=200", "moduleMm=-3", "pinionTeeth=5", "pinionWidthMm=-1", "wheelWidthMm=-1",
            "centerDistanceMm=170", "shaft1L11Mm=-4"], ANY),
    ("module -3, 5 teeth, centre 170, fine steps at 60000 rpm",
     stable(ONE + ["moduleMm=-3", "pinionTeeth=5", "pinionWidthMm=-1", "wheelWidthMm=-1",
                   "centerDistanceMm=170", "shaft1L11Mm=-4", "inputSpeedRpm=60000"]), FINITE),
    ("negative magnitudes made positive", stable(ONE + ["inputSpeedRpm=-2000", "motorTorque=-100",
                                                        "loadTorque=-114.28", "pressureAngleDeg=-20",
                                                        "maxMeshStiffness=-3.2e8", "friction1=-0.05",
                                                        "friction2=-0.06", "friction3=-0.07",
                                                        "pinionDampingCoef=-0.1", "motorInertia=-0.006",
                                                        "loadInertia=-0.3", "shaft1DiameterMm=-25",
                                                        "shaft2Poisson=-0.3", "pinionDensity=-7800"]), FINITE),
    ("turnCount 0", ["turnCount=0"], FINITE),
    ("turnCount 0 with friction", ["turnCount=0"] + FRICTION, FINITE),
    ("100 points per turn, 2 turns (stepCount 201, diverges)", ["turnCount=2", "pointsPerTurn=100"], ANY),
    ("300 points per turn with friction (just beyond the limit)", ["turnCount=2", "pointsPerTurn=300"] + FRICTION, ANY),
    ("contact ratio 1.82 (addenda 1.25)", stable(ONE + ["pinionAddendumCoef=1.25", "wheelAddendumCoef=1.25"]), FINITE),
    ("contact ratio 1.82 with friction", stable(ONE + ["pinionAddendumCoef=1.25", "wheelAddendumCoef=1.25"]
                                               + FRICTION), FINITE),
    ("contact ratio above 2", stable(ONE + ["pinionAddendumCoef=1.4", "wheelAddendumCoef=1.4",
                                            "centerDistanceMm=150"] + FRICTION), FINITE),
    ("contact ratio above 3", stable(ONE + ["pinionTeeth=60", "wheelTeeth=90", "pinionAddendumCoef=1.6",
                                            "wheelAddendumCoef=1.6", "centerDistanceMm=300",
                                            "pressureAngleDeg=14.5"]), FINITE),
    ("contact ratio below 1", stable(ONE + ["pinionAddendumCoef=0.5", "wheelAddendumCoef=0.5",
                                            "centerDistanceMm=150.5"]), FINITE),
    ("high speed, unbalanced torques", stable(ONE + ["inputSpeedRpm=9000", "motorTorque=150",
                                                     "loadTorque=100"]), FINITE),
    ("high speed, light load, friction", stable(ONE + ["inputSpeedRpm=8000", "motorTorque=5",
                                                       "loadTorque=2", "pinionDampingCoef=0.01"] + FRICTION),
     FINITE),
    ("load above balance", stable(ONE + ["motorTorque=80", "loadTorque=200"] + FRICTION), FINITE),
    ("slow speed, 2 turns", stable(["turnCount=2", "inputSpeedRpm=900"]), FINITE),
    ("odd points per turn", ONE + ["pointsPerTurn=733", "inputSpeedRpm=1234.5"] + FRICTION, FINITE),
    ("no mesh damping", stable(ONE + ["pinionDampingCoef=0"]), FINITE),
    ("zero backlash, far from balance", stable(ONE + ["centerDistanceMm=150", "motorTorque=300",
                                                      "loadTorque=50"]), FINITE),
    ("many teeth, big numbers", stable(ONE + ["pinionTeeth=150", "wheelTeeth=420", "moduleMm=8",
                                              "centerDistanceMm=2290", "motorTorque=20000",
                                              "loadTorque=56000", "inputSpeedRpm=300",
                                              "maxMeshStiffness=2e9", "shaft1DiameterMm=120",
                                              "shaft2DiameterMm=200"]), FINITE),
] + _random_cases(20260101, 14)


# ----------------------------------------------------------------- formatting

def check_formatting():
    """Compare the model's printf emulation with the C library's snprintf."""
    path = ctypes.util.find_library("c")
    if not path:
        return ["C library not found; formatting check skipped"]
    libc = ctypes.CDLL(path)
    buf = ctypes.create_string_buffer(1024)

    def c_format(fmt, value):
        libc.snprintf(buf, 1024, fmt.encode(), ctypes.c_double(value))
        return buf.value.decode()

    values = [0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.375, 1e-8, 5e-9, 1.5e-8, 2.5e-8,
              0.000000005, 0.00000000500000000001, 12345.00000005, 1.00000005, 0.00000015,
              0.05, 0.15, 0.25, 0.35, -0.45, 1e300, -1e22, 151.0, 0.0000001, 2.00000025,
              math.inf, -math.inf, math.nan, -math.nan, 6e-5 * 3, 1520.0000000500001,
              # exact binary ties: 7th decimal (odd multiples of 2**-8), 8th (2**-9)
              1 / 256, 3 / 256, -5 / 256, 1001 / 256, 1 / 512, 3 / 512, -7 / 512, 123457 / 512]
    rng = random.Random(7)
    for _ in range(2000):
        # exact binary ties at the 7th and 8th decimal
        values.append(rng.randint(-10 ** 6, 10 ** 6) * 2.0 ** -rng.randint(1, 30))
        values.append(rng.uniform(-1e4, 1e4))
    problems = []
    for v in values:
        for fmt, w, p in (("%18.7f", 18, 7), ("%12.8f", 12, 8), ("%3.0f", 3, 0)):
            want = c_format(fmt, v)
            got = ref.fmt_f(v, w, p)
            if want != got:
                problems.append("format %s of %r: libc %r, model %r" % (fmt, v, want, got))
    return problems


# ------------------------------------------------------------ model examples

def check_model_examples():
    """The model's building blocks against hand-worked values (relative
    tolerance 5e-6 plus 5e-7, the precision the values are quoted to)."""
    pi = math.acos(-1.0)
    mesh = ref.GearPairCase()
    mesh.approachAngle = mesh.recessAngle = 0.13
    mesh.pitchAngle = 0.18
    mesh.mu1, mesh.mu2, mesh.mu3 = 0.05, 0.06, 0.07
    mesh.contactAngle = 0.26
    mesh.kMax = 1000.0
    mesh.backlash = 0.0001

    geo = ref.GearPairCase()
    geo.alpha = pi * 20.0 * (1.0 / 180.0)
    geo.r1, geo.r2 = 0.07, 0.08
    geo.rollAtEngagement, geo.pitchAngle, geo.recessAngle = 0.25, 0.18, 0.13
    for name in ("shaft1TorsionStiffness", "shaft2TorsionStiffness", "shaft1BendingStiffness",
                 "shaft2BendingStiffness"):
        setattr(geo, name, 0.0)
    C = [0.0] * 64
    K = [0.0] * 64
    geo.assemble_damping_stiffness(8, C, K, 0.0, 3.2e8, [0.05, 0.06, 0.07], 0.05)

    def inverse(values, n):
        B = [0.0] * (n * n)
        return ref.invert_matrix([float(v) for v in values], B, n), B

    default = ref.GearPairCase()
    default.derive()
    product = [0.0, 0.0]
    ref.multiply_matrix([1.0, 2.0, 3.0, 4.0], [5.0, 6.0], product, 2, 1)

    table = [
        ("friction at 0.10", mesh.friction_at_mesh(0.10), [0.043846, 0.057692, 0.071538]),
        ("friction at 0", mesh.friction_at_mesh(0.0), [0.036154, 0.05, 0.063846]),
        ("friction at the end of approach", mesh.friction_at_mesh(0.13)[1], 0.06),
        ("stiffness, half zone", mesh.mesh_stiffness(0.0, 0.0), 500.0),
        ("stiffness, negative angle", mesh.mesh_stiffness(-1e-9, 1.0), 0.0),
        ("stiffness inside backlash", mesh.mesh_stiffness(0.2, -0.0002), 0.0),
        ("stiffness beyond backlash", mesh.mesh_stiffness(0.2, -0.00021), -1000.0),
        ("K(0,4), K(1,4), K(4,0), K(6,4), K(7,5)",
         [K[4], K[12], K[32], K[52], K[61]], [2.12133e7, 2.39740e7, 2.10491e7, 3.2e6, 3.2e6]),
        ("inverse of diag(2, 4, 8)", inverse([2, 0, 0, 0, 4, 0, 0, 0, 8], 3),
         (1, [0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125])),
        ("inverse of the exchange matrix", inverse([0, 1, 1, 0], 2), (1, [0, 1, 1, 0])),
        ("singular matrix", inverse([1, 2, 1, 2], 2)[0], 0),
        ("matrix product", product, [17.0, 39.0]),
        ("default operating angles", [default.alphaW, default.approachAngle, default.recessAngle,
                                      default.rollAtEngagement, default.backlash],
         [0.3668285761633793, 0.13066485076489073, 0.13114275204692805, 0.2535542551847294,
          0.0007508160675091097]),
        ("default masses, stiffnesses, time step",
         [default.m1, default.J2, default.shaft1BendingStiffness, default.shaft2TorsionStiffness,
          default.timeStep], [3.602150136606057, 0.015055517305651439, 736310778.1851078,
                              39332.84071501645, 6.0e-6]),
        ("default step count", ref.compute_step_count(default, default.omega, default.timeStep), 10002),
    ]

    def close(got, want):
        if isinstance(want, (list, tuple)):
            return len(got) == len(want) and all(close(g, w) for g, w in zip(got, want))
        return abs(got - want) <= 5e-6 * abs(want) + 5e-7

    return ["%s: model %r, expected %r" % (name, got, want)
            for name, got, want in table if not close(got, want)]


# ------------------------------------------------------------------- compare

def first_difference(expected, got):
    """Return (line number, expected line, got line) of the first difference."""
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


def same_number(a, b):
    if isinstance(a, float) and isinstance(b, float) and a != a and b != b:
        return True
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        fa, fb = float(a), float(b)
        if fa != fb:
            return False
        # distinguish +0.0 from -0.0 as well
        return struct.pack("<d", fa) == struct.pack("<d", fb) or fa != 0.0
    return a == b


def parse_cli_json(text):
    return json.loads(text, parse_constant=lambda c: {"NaN": math.nan, "Infinity": math.inf,
                                                      "-Infinity": -math.inf}[c])


def non_finite_fields(content):
    """Line numbers and fields of the data rows that are not finite numbers."""
    bad = []
    for number, line in enumerate(content.split(b"\r\n"), 1):
        for field in line.split(b"\t"):
            word = field.strip().lower()
            if word in (b"nan", b"-nan", b"inf", b"-inf"):
                bad.append((number, word.decode()))
    return bad


# The mesh models' inputs and quantities, and the ISO rating's inputs, which the classic model
# transcribed here does not read.
MESH_MODEL_KEYS = {"meshModel", "singleContactRatio", "transitionWidth", "tensileContact",
                   "meanMeshStiffness", "freePlay", "meshFrequencyHz",
                   "toolDedendumCoef", "toolTipRadiusCoef", "pinionTipReliefUm", "wheelTipReliefUm",
                   "pinionTipReliefLength", "wheelTipReliefLength", "tipReliefShape",
                   "isoAccuracyClass", "isoMaterial", "isoSigmaHlim", "isoApplicationFactor"}


def run_case(cli, workdir, name, settings, expect, verbose):
    """Run one case; return a list of mismatch descriptions."""
    problems = []
    set_args = []
    for item in settings:
        set_args += ["--set", item]

    # Derived values.
    proc = subprocess.run([cli, "derive", "--json"] + set_args, capture_output=True)
    if proc.returncode != 0:
        return ["derive failed (%d): %s" % (proc.returncode, proc.stderr.decode(errors="replace"))]
    cli_values = parse_cli_json(proc.stdout.decode())
    case = ref.case_from_settings(settings)
    case.derive()
    model_values = ref.derived_dict(case)
    for key in model_values:
        if key not in cli_values:
            problems.append("derive: key %s missing from kinevar-cli output" % key)
        elif not same_number(cli_values[key], model_values[key]):
            problems.append("derive: %s: kinevar-cli %r, model %r"
                            % (key, cli_values[key], model_values[key]))
    for key in cli_values:
        if key not in model_values and key not in MESH_MODEL_KEYS:
            problems.append("derive: kinevar-cli prints extra key %s=%r" % (key, cli_values[key]))

    # Result files.
    base = os.path.join(workdir, "cpp")
    for suffix in SUFFIXES:
        if os.path.exists(base + suffix):
            os.remove(base + suffix)
    proc = subprocess.run([cli, "run", "-o", base] + set_args, capture_output=True)
    if proc.returncode == 1 and "plus fini".encode() in proc.stderr:
        # kinevar-cli stops a run whose state is no longer finite and writes nothing; the
        # model must then give non-finite values too.
        case = ref.case_from_settings(settings)
        model_files = ref.result_files(case, ref.simulate(case))
        if not any(non_finite_fields(content) for content in model_files.values()):
            problems.append("run stopped as non-finite, but the model's files are finite")
        for suffix in SUFFIXES:
            if os.path.exists(base + suffix):
                problems.append("%s: written by a run that stopped" % suffix)
        if verbose and not problems:
            print("    stopped as non-finite, as the model diverges")
        return problems
    if proc.returncode != 0:
        problems.append("run failed (%d): %s" % (proc.returncode, proc.stderr.decode(errors="replace")))
        return problems
    case = ref.case_from_settings(settings)
    hist = ref.simulate(case)
    model_files = ref.result_files(case, hist)
    with open(os.path.join(workdir, "model_steps.txt"), "w") as handle:
        handle.write("stepCount %d\n" % hist.step_count)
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
        if expect == FINITE:
            bad = non_finite_fields(cli_bytes)
            if bad:
                problems.append("%s: %d non-finite values, first at line %d (%s)"
                                % (suffix, len(bad), bad[0][0], bad[0][1]))
        if cli_bytes != model_bytes:
            line, exp, got = first_difference(model_bytes, cli_bytes)
            text = ("%s: first difference at line %d\n      model: %r\n      cli:   %r"
                    % (suffix, line, exp, got))
            field = first_differing_field(exp, got)
            if field:
                text += "\n      (field %d, 0 = time: model %s, cli %s)" % (field[0], field[1].decode("cp1252"),
                                                                  field[2].decode("cp1252"))
            problems.append(text)
        elif verbose:
            print("    %s identical (%d bytes)" % (suffix, len(cli_bytes)))

    # If only the force column differs, see whether the other reading of the
    # rate grouping would match.
    acc_bad = any(p.startswith("_acc.txt") for p in problems)
    if acc_bad:
        other = "postpass" if ref.RATE_GROUPING == "plain" else "plain"
        case = ref.case_from_settings(settings)
        alt = ref.result_files(case, ref.simulate(case, other))["_acc.txt"]
        with open(base + "_acc.txt", "rb") as handle:
            if handle.read() == alt:
                problems.append("_acc.txt matches with the %r grouping of the deflection rate" % other)
    return problems


def main():
    parser = argparse.ArgumentParser(description="Cross-check kinevar-cli against the Python model.")
    parser.add_argument("--cli", default=os.environ.get("KINEVAR_CLI", DEFAULT_CLI))
    parser.add_argument("--work", help="scratch directory (default: a fresh temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the scratch directory")
    parser.add_argument("-k", dest="select", help="run only cases whose name contains this text")
    parser.add_argument("-v", "--verbose", action="store_true")
    args = parser.parse_args()

    if not os.path.exists(args.cli):
        print("kinevar-cli not found at %s (use --cli)" % args.cli)
        return 2

    failures = 0
    fmt_problems = check_formatting()
    if fmt_problems:
        failures += 1
        print("FORMAT  printf emulation differs from the C library:")
        for p in fmt_problems[:20]:
            print("    " + p)
    else:
        print("ok      printf emulation agrees with the C library's snprintf")

    example_problems = check_model_examples()
    if example_problems:
        failures += 1
        print("MODEL   building blocks disagree with worked values:")
        for p in example_problems:
            print("    " + p)
    else:
        print("ok      model building blocks reproduce the worked values")

    root = args.work or tempfile.mkdtemp(prefix="kinevar-xcheck-")
    os.makedirs(root, exist_ok=True)
    # Run a private copy, so that a rebuild of the program during the check
    # cannot mix two builds in one report.
    cli = os.path.join(root, "kinevar-cli")
    shutil.copy2(args.cli, cli)
    print("checking %s" % args.cli)
    for index, (name, settings, expect) in enumerate(CASES):
        if args.select and args.select not in name:
            continue
        workdir = os.path.join(root, "case%02d" % index)
        os.makedirs(workdir, exist_ok=True)
        problems = run_case(cli, workdir, name, settings, expect, args.verbose)
        if problems:
            failures += 1
            print("FAIL    %s   [%s]" % (name, " ".join(settings)))
            for p in problems:
                print("    " + p)
        else:
            print("ok      %s" % name)
    if not args.keep and not args.work:
        shutil.rmtree(root, ignore_errors=True)
    elif args.keep or args.work:
        print("scratch files in %s" % root)
    print("%s" % ("all cases agree" if failures == 0 else "%d case(s) disagree" % failures))
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
