#!/usr/bin/env python3
"""Independent Python model of Kinevar's arithmetic.

It normalises a gear-pair case, derives the model quantities, integrates the
eight-degree-of-freedom model with the central-difference scheme, derives the
velocity, acceleration and contact-force histories and writes the four result
files (BASE_dep.txt, BASE_vit.txt, BASE_acc.txt, BASE_sommaire.txt).

Every operation is written out in the order of evaluation that the C++ program
uses (left-to-right products and sums, pow() for squares, cubes and fourth
powers, ascending accumulation), so both programs must agree to the last bit.
Python floats are IEEE doubles and math.* calls the same C library.

Usage:
    python3 reference_model.py --out BASE [--set key=value ...]
    python3 reference_model.py --derive [--set key=value ...]
"""

import argparse
import json
import math
import sys

N_DOF = 8

# Input fields: name -> (default, is_integer), in record order.
INPUT_FIELDS = [
    ("pointsPerTurn", 5000, True),
    ("turnCount", 2, True),
    ("pinionTeeth", 35, True),
    ("wheelTeeth", 40, True),
    ("pinionDensity", 7800.0, False),
    ("wheelDensity", 7800.0, False),
    ("pinionPoisson", 0.3, False),
    ("wheelPoisson", 0.3, False),
    ("pinionAddendumCoef", 1.0, False),
    ("wheelAddendumCoef", 1.0, False),
    ("pinionWidthMm", 30.0, False),
    ("wheelWidthMm", 30.0, False),
    ("pinionDampingCoef", 0.1, False),
    ("wheelDampingCoef", 0.1, False),
    ("centerDistanceMm", 151.0, False),
    ("moduleMm", 4.0, False),
    ("pressureAngleDeg", 20.0, False),
    ("maxMeshStiffness", 3.2e8, False),
    ("inputSpeedRpm", 2000.0, False),
    ("motorTorque", 100.0, False),
    ("loadTorque", 114.28, False),
    ("pinionYoung", 2.0e11, False),
    ("wheelYoung", 2.0e11, False),
    ("loadInertia", 0.3, False),
    ("motorInertia", 0.006, False),
    ("friction1", 0.0, False),
    ("friction2", 0.0, False),
    ("friction3", 0.0, False),
    ("shaft1L11Mm", 50.0, False),
    ("shaft1L12Mm", 50.0, False),
    ("shaft1L13Mm", 25.0, False),
    ("shaft2L21Mm", 50.0, False),
    ("shaft2L22Mm", 50.0, False),
    ("shaft2L23Mm", 25.0, False),
    ("shaft1Density", 7800.0, False),
    ("shaft2Density", 7800.0, False),
    ("shaft1Poisson", 0.3, False),
    ("shaft2Poisson", 0.3, False),
    ("shaft1DampingCoef", 0.005, False),
    ("shaft2DampingCoef", 0.005, False),
    ("shaft1Young", 2.0e11, False),
    ("shaft2Young", 2.0e11, False),
    ("shaft1DiameterMm", 25.0, False),
    ("shaft2DiameterMm", 25.0, False),
]
INTEGER_FIELDS = {name for name, _, is_int in INPUT_FIELDS if is_int}

# The mesh model's inputs (read only by the periodic model, periodic_model.py):
# name -> default.  The classic model ignores them.
MESH_MODEL_FIELDS = [
    ("meshModel", "classic"),
    ("singleContactRatio", 0.5),
    ("transitionWidth", 0.0),
    ("tensileContact", False),
]

# Derived fields in record order.
DERIVED_FIELDS = [
    "z1", "z2", "r1", "r2", "rw1", "rw2", "b1", "b2", "alpha", "alphaW",
    "ha1", "ha2", "rho1", "rho2", "m1", "m2", "J1", "J2", "zeta1", "module",
    "backlash", "aw", "kMax", "omega", "rollAtEngagement", "contactAngle",
    "pitchAngle", "approachAngle", "recessAngle", "mu1", "mu2", "mu3",
    "motorTorqueSi", "loadTorqueSi", "motorInertiaSi", "loadInertiaSi",
    "s1L1", "s1L2", "s1L23", "d1", "s2L1", "s2L2", "s2L23", "d2",
    "eS1", "eS2", "nuS1", "nuS2",
    "shaft1BendingStiffness", "shaft1TorsionStiffness",
    "shaft2BendingStiffness", "shaft2TorsionStiffness",
    "shaft1LateralDamping", "shaft1TorsionDamping",
    "shaft2LateralDamping", "shaft2TorsionDamping",
    "timeStep",
]

# How the post-pass groups the rate of the mesh deflection from a velocity
# column.  "plain": ((rb1*v0 + rb2*v1) + v4) - v5, the general definition of the
# deflection; "postpass": (rb1*v0 + (rb2*v1 + v4)) - v5, the grouping used for
# the displacement column in the same step.
RATE_GROUPING = "plain"


def _trunc_to_int32(value):
    """C conversion of a double to a 32-bit int (truncation toward zero)."""
    truncated = int(value)  # raises on NaN/inf, like an undefined conversion
    truncated &= 0xFFFFFFFF
    if truncated >= 0x80000000:
        truncated -= 0x100000000
    return truncated


class GearPairCase:
    """One gear-pair case: the form inputs and the derived model quantities."""

    def __init__(self):
        for name, default, _ in INPUT_FIELDS:
            setattr(self, name, default)
        for name, default in MESH_MODEL_FIELDS:
            setattr(self, name, default)
        for name in DERIVED_FIELDS:
            setattr(self, name, 0.0)

    def set_input(self, name, text):
        if name == "meshModel":
            if text not in ("classic", "periodic"):
                raise ValueError("meshModel must be classic or periodic, got %r" % text)
            self.meshModel = text
            return
        if name == "tensileContact":
            if text not in ("true", "false"):
                raise ValueError("tensileContact must be true or false, got %r" % text)
            self.tensileContact = text == "true"
            return
        if name in ("singleContactRatio", "transitionWidth"):
            setattr(self, name, float(text))
            return
        if name not in dict((n, d) for n, d, _ in INPUT_FIELDS):
            raise KeyError("unknown input field: %s" % name)
        if name in INTEGER_FIELDS:
            setattr(self, name, int(text))
        else:
            setattr(self, name, float(text))

    # ---------------------------------------------------------------- derivation
    def _make_positive(self, name):
        value = getattr(self, name)
        if value < 0.0:
            setattr(self, name, value * -1.0)

    def derive(self):
        pi = math.acos(-1.0)

        # Tooth counts.
        if self.pinionTeeth < 18:
            self.pinionTeeth = 18
        if self.wheelTeeth < 18:
            self.wheelTeeth = 18
        self.z1 = float(self.pinionTeeth)
        self.z2 = float(self.wheelTeeth)

        # Pressure angle.
        self._make_positive("pressureAngleDeg")
        self.alpha = pi * self.pressureAngleDeg * (1.0 / 180.0)

        # Module.
        self._make_positive("moduleMm")
        self.module = self.moduleMm * 0.001

        # Face widths.
        if self.pinionWidthMm < 0.0:
            self.pinionWidthMm = self.z1 * self.moduleMm * 0.05
        if self.wheelWidthMm < 0.0:
            self.wheelWidthMm = self.z2 * self.moduleMm * 0.05
        self.b1 = self.pinionWidthMm * 0.001
        self.b2 = self.wheelWidthMm * 0.001

        # Addenda.
        self._make_positive("pinionAddendumCoef")
        self._make_positive("wheelAddendumCoef")
        self.ha1 = self.pinionAddendumCoef * self.module
        self.ha2 = self.wheelAddendumCoef * self.module

        # Centre distance (mm).
        a0 = float(self.pinionTeeth + self.wheelTeeth) * self.moduleMm * 0.5
        if a0 > self.centerDistanceMm:
            self.centerDistanceMm = a0
        a_max = (self.ha2 + self.ha1) * 1000.0 + a0
        if a_max < self.centerDistanceMm:
            self.centerDistanceMm = a_max
        self.aw = self.centerDistanceMm * 0.001

        # Gear densities, masses and inertias.
        self._make_positive("pinionDensity")
        self._make_positive("wheelDensity")
        self.rho1 = self.pinionDensity
        self.rho2 = self.wheelDensity
        p1 = _pow(self.module * self.z1 * 0.5, 2.0)
        p2 = _pow(self.module * self.z2 * 0.5, 2.0)
        self.m1 = p1 * self.rho1 * self.b1 * pi
        self.m2 = p2 * self.rho2 * self.b2 * pi
        self.J1 = self.m1 * p1 * 0.5
        self.J2 = self.m2 * p2 * 0.5

        # Gear elastic constants (nothing derived).
        for name in ("pinionYoung", "wheelYoung", "pinionPoisson", "wheelPoisson"):
            self._make_positive(name)

        # Gear damping.
        self._make_positive("pinionDampingCoef")
        self._make_positive("wheelDampingCoef")
        self.zeta1 = self.pinionDampingCoef

        # Mesh stiffness.
        self._make_positive("maxMeshStiffness")
        self.kMax = self.maxMeshStiffness

        # Input speed.
        self._make_positive("inputSpeedRpm")
        self.omega = pi * self.inputSpeedRpm * (1.0 / 30.0)

        # Friction.
        self._make_positive("friction1")
        self._make_positive("friction2")
        self._make_positive("friction3")
        self.mu1 = self.friction1
        self.mu2 = self.friction2
        self.mu3 = self.friction3

        # Torques.
        self._make_positive("motorTorque")
        self.motorTorqueSi = self.motorTorque
        self._make_positive("loadTorque")
        self.loadTorqueSi = self.loadTorque

        # Motor and load inertias.
        self._make_positive("motorInertia")
        self._make_positive("loadInertia")
        self.motorInertiaSi = self.motorInertia
        self.loadInertiaSi = self.loadInertia

        # Shaft 1 geometry.
        for name in ("shaft1L11Mm", "shaft1L12Mm", "shaft1L13Mm"):
            if getattr(self, name) < 0.0:
                setattr(self, name, self.pinionWidthMm * 0.5)
        self.s1L1 = self.shaft1L11Mm * 0.001
        self.s1L2 = self.shaft1L12Mm * 0.001
        self.s1L23 = (self.shaft1L13Mm + self.shaft1L12Mm) * 0.001
        self._make_positive("shaft1DiameterMm")
        self.d1 = self.shaft1DiameterMm * 0.001

        # Shaft 2 geometry.
        for name in ("shaft2L21Mm", "shaft2L22Mm", "shaft2L23Mm"):
            if getattr(self, name) < 0.0:
                setattr(self, name, self.wheelWidthMm * 0.5)
        self.s2L1 = self.shaft2L21Mm * 0.001
        self.s2L2 = self.shaft2L22Mm * 0.001
        self.s2L23 = (self.shaft2L23Mm + self.shaft2L22Mm) * 0.001
        self._make_positive("shaft2DiameterMm")
        self.d2 = self.shaft2DiameterMm * 0.001

        # Shaft materials.
        for name in ("shaft1Density", "shaft2Density", "shaft1Poisson",
                     "shaft2Poisson", "shaft1DampingCoef", "shaft2DampingCoef",
                     "shaft1Young", "shaft2Young"):
            self._make_positive(name)
        self.nuS1 = self.shaft1Poisson
        self.nuS2 = self.shaft2Poisson
        self.eS1 = self.shaft1Young
        self.eS2 = self.shaft2Young

        # Time step.
        self.timeStep = _div(_div(1.0, float(self.pointsPerTurn)), self.omega) * pi * 2.0

        # (The form is refreshed here; inputs no longer change.)

        # Reference pitch radii.
        self.r1 = self.module * self.z1 * 0.5
        self.r2 = self.module * self.z2 * 0.5

        # Operating pitch radii.
        q = _div(self.aw, self.r2 + self.r1)
        self.rw1 = self.r1 * q
        ra1 = self.r1 + self.ha1
        ra2 = self.r2 + self.ha2
        if self.rw1 > ra1:
            self.rw1 = ra1
            self.rw2 = ra2
        else:
            self.rw2 = self.r2 * q
            if self.rw2 > ra2:
                self.rw1 = ra1
                self.rw2 = ra2

        # Operating pressure angle.
        self.alphaW = _acos(_div(math.cos(self.alpha), q))

        # Approach and recess.
        cos_w = math.cos(self.alphaW)
        sin_w = math.sin(self.alphaW)
        g_a = _sqrt(_pow(ra2, 2.0) - _pow(cos_w * self.rw2, 2.0)) - sin_w * self.rw2
        g_r = _sqrt(_pow(ra1, 2.0) - _pow(cos_w * self.rw1, 2.0)) - sin_w * self.rw1
        if self.rw1 == ra1 and self.rw2 == ra2:
            g_a = 0.0
            g_r = 0.0
        self.approachAngle = _div(g_a, cos_w * self.rw1)
        self.recessAngle = _div(g_r, cos_w * self.rw1)

        # Mesh angles.
        self.rollAtEngagement = math.tan(self.alphaW) - self.approachAngle
        self.contactAngle = self.recessAngle + self.approachAngle
        self.pitchAngle = (pi / self.z1) * 2.0

        # Backlash.
        inv_w = math.tan(self.alphaW) - self.alphaW
        inv_0 = math.tan(self.alpha) - self.alpha
        self.backlash = (inv_w - inv_0) * self.aw * 2.0

        # Shaft stiffnesses.
        self.shaft1BendingStiffness, self.shaft1TorsionStiffness = _shaft_stiffness(
            self.d1, self.s1L1, self.s1L2, self.s1L23, self.eS1, self.nuS1, pi)
        self.shaft2BendingStiffness, self.shaft2TorsionStiffness = _shaft_stiffness(
            self.d2, self.s2L1, self.s2L2, self.s2L23, self.eS2, self.nuS2, pi)

        # Shaft dampings.
        self.shaft1TorsionDamping = 100.0
        self.shaft1LateralDamping = 100.0
        self.shaft2TorsionDamping = 100.0
        self.shaft2LateralDamping = 100.0

    # ----------------------------------------------------------- mesh functions
    def friction_at_mesh(self, mesh_angle):
        out = [0.0, 0.0, 0.0]
        for j in range(3):
            a = mesh_angle + float(j - 1) * self.pitchAngle
            if a <= self.approachAngle:
                out[j] = self.mu1 + _div(a, self.approachAngle) * (self.mu2 - self.mu1)
            else:
                out[j] = self.mu2 + _div(a - self.approachAngle, self.recessAngle) * (self.mu3 - self.mu2)
        return out

    def mesh_stiffness(self, mesh_angle, deflection):
        zone = 1.0
        if mesh_angle <= self.contactAngle - self.pitchAngle:
            if mesh_angle <= 2.0 * self.pitchAngle - self.contactAngle:
                zone = 0.5
        if mesh_angle < 0.0:
            zone = 0.0
        if deflection >= 0.0:
            sign = 1.0
        elif abs(deflection) > 2.0 * self.backlash:
            sign = -1.0
        else:
            sign = 0.0
        return _mul(zone, _mul(sign, self.kMax))

    # ---------------------------------------------------------- system matrices
    def assemble_mass_matrix(self, n, M):
        M[0 * n + 0] = self.J1
        M[1 * n + 1] = self.J2
        M[2 * n + 2] = self.motorInertiaSi
        M[3 * n + 3] = self.loadInertiaSi
        M[4 * n + 4] = self.m1
        M[5 * n + 5] = self.m2
        M[6 * n + 6] = self.m1
        M[7 * n + 7] = self.m2

    def friction_arms(self, friction, mesh_angle):
        """Base radii, the effective moment arms a1 and a2 of the mesh force, the
        friction direction of each pair and the signed friction sum muSum."""
        rb1 = self.r1 * math.cos(self.alpha)
        rb2 = self.r2 * math.cos(self.alpha)
        u = _div(rb2, rb1)
        T = math.tan(self.alpha)

        theta = [0.0, 0.0, 0.0]
        sgn = [0.0, 0.0, 0.0]
        count = 0
        for j in range(3):
            th = (mesh_angle + self.rollAtEngagement) + float(j - 1) * self.pitchAngle
            theta[j] = th
            if th < self.rollAtEngagement:
                sgn[j] = 0.0
            elif th < T:
                sgn[j] = 1.0
                count += 1
            elif th == T:
                sgn[j] = 0.0
                count += 1
            elif th <= T + self.recessAngle:
                sgn[j] = -1.0
                count += 1
            else:
                sgn[j] = 0.0
        if count == 0:
            count = 1

        s1 = 0.0
        s2 = 0.0
        mu_sum = 0.0
        for j in range(3):
            if sgn[j] == 0.0:
                continue  # a pair without friction direction adds nothing
            s1 = s1 + _mul(_mul(friction[j], sgn[j]), theta[j])
            w = _mul(u + 1.0, T) - abs(theta[j])
            s2 = s2 + _mul(_mul(sgn[j], friction[j]), w)
            mu_sum = mu_sum + _mul(sgn[j], friction[j])
        a1 = _mul(rb1, 1.0 - _div(s1, float(count)))
        a2 = _mul(rb1, u - _div(s2, float(count)))
        return rb1, rb2, a1, a2, sgn, mu_sum

    def assemble_damping_stiffness(self, n, C, K, c_mesh, k_mesh, friction, mesh_angle):
        rb1, rb2, a1, a2, sgn, _ = self.friction_arms(friction, mesh_angle)

        for mat, g, t1, t2, l1, l2 in (
                (C, c_mesh, self.shaft1TorsionDamping, self.shaft2TorsionDamping,
                 self.shaft1LateralDamping, self.shaft2LateralDamping),
                (K, k_mesh, self.shaft1TorsionStiffness, self.shaft2TorsionStiffness,
                 self.shaft1BendingStiffness, self.shaft2BendingStiffness)):
            ga1 = _mul(g, a1)
            ga2 = _mul(g, a2)
            mat[0 * n + 0] = _mul(ga1, rb1) + t1
            mat[0 * n + 1] = _mul(ga1, rb2)
            mat[0 * n + 2] = -t1
            mat[0 * n + 4] = ga1
            mat[0 * n + 5] = _mul(-g, a1)

            mat[1 * n + 0] = _mul(ga2, rb1)
            mat[1 * n + 1] = _mul(ga2, rb2) + t2
            mat[1 * n + 3] = -t2
            mat[1 * n + 4] = ga2
            mat[1 * n + 5] = _mul(-g, a2)

            mat[2 * n + 0] = -t1
            mat[2 * n + 2] = t1

            mat[3 * n + 1] = -t2
            mat[3 * n + 3] = t2

            mat[4 * n + 0] = _mul(g, rb1)
            mat[4 * n + 1] = _mul(g, rb2)
            mat[4 * n + 4] = g + l1
            mat[4 * n + 5] = -g

            mat[5 * n + 0] = _mul(-g, rb1)
            mat[5 * n + 1] = _mul(-g, rb2)
            mat[5 * n + 4] = -g
            mat[5 * n + 5] = g + l2

            for col in (0, 1, 4, 5):
                mat[6 * n + col] = 0.0
                mat[7 * n + col] = 0.0
            for j in range(3):
                if sgn[j] == 0.0:
                    continue
                m = _mul(sgn[j], friction[j])
                mat[6 * n + 0] = mat[6 * n + 0] + _mul(_mul(-g, rb1), m)
                mat[6 * n + 1] = mat[6 * n + 1] + _mul(_mul(-g, rb2), m)
                mat[6 * n + 4] = mat[6 * n + 4] + _mul(-g, m)
                mat[6 * n + 5] = mat[6 * n + 5] + _mul(g, m)
                mat[7 * n + 0] = mat[7 * n + 0] + _mul(_mul(g, rb1), m)
                mat[7 * n + 1] = mat[7 * n + 1] + _mul(_mul(g, rb2), m)
                mat[7 * n + 4] = mat[7 * n + 4] + _mul(g, m)
                mat[7 * n + 5] = mat[7 * n + 5] + _mul(-g, m)
            mat[6 * n + 6] = l1
            mat[7 * n + 7] = l2


# ---------------------------------------------------------------- float helpers
# Python raises where C yields inf/NaN; these helpers follow IEEE semantics.
# An invalid operation on x86-64 yields the processor's default NaN, whose sign
# bit is set (printed "-nan"); inf - inf produces exactly that value.
_DEFAULT_NAN = math.inf - math.inf


def _div(a, b):
    try:
        return a / b
    except ZeroDivisionError:
        if a != a:
            return a
        if a == 0.0:
            return _DEFAULT_NAN
        sign = math.copysign(1.0, a) * math.copysign(1.0, b)
        return math.copysign(math.inf, sign)


def _mul(a, b):
    return a * b  # Python float multiplication already follows IEEE


def _sqrt(x):
    if x != x:
        return x
    if x < 0.0:
        return _DEFAULT_NAN  # sqrtsd of a negative number
    return math.sqrt(x)


def _pow(x, y):
    try:
        return math.pow(x, y)
    except (OverflowError, ValueError):
        # C pow: overflow -> +/-inf; domain error -> NaN; pole (0 ** neg) -> inf
        if x == 0.0 and y < 0.0:
            return math.inf
        if x != x or y != y:
            return math.nan
        if x < 0.0 and y != int(y):
            return math.nan
        big = math.inf
        if x < 0.0 and float(int(y)) == y and int(y) % 2 == 1:
            big = -math.inf
        return big


def _acos(x):
    if x != x:
        return x
    if x > 1.0 or x < -1.0:
        return math.nan  # the C library's acos returns a positive NaN here
    return math.acos(x)


def _shaft_stiffness(d, l1, l2, l23, e, nu, pi):
    radius = d * 0.5
    r4 = _pow(radius, 4.0)
    bending = _div(_pow(l1 + l2, 3.0) * r4 * e * pi * 0.75, _pow(l1 * l2, 3.0))
    torsion = _div(r4 * e * pi * 0.25, (nu + 1.0) * l23)
    return bending, torsion


# -------------------------------------------------------------- linear algebra

def scaled_sum(x, y, z, rows, cols, a, b):
    for i in range(rows * cols):
        z[i] = a * x[i] + b * y[i]


def copy_values(source, destination, rows, cols):
    for i in range(rows * cols):
        destination[i] = source[i]


def store_column(values, history, count, stride, column):
    for i in range(count):
        history[column + i * stride] = values[i]


def multiply_matrix(A, B, P, n, m):
    for i in range(n):
        for j in range(m):
            acc = 0.0
            for k in range(n):
                acc = acc + A[i * n + k] * B[k * m + j]
            P[i * m + j] = acc


def multiply_by_column(A, history, out, column, n, stride):
    for i in range(n):
        acc = 0.0
        for k in range(n):
            acc = acc + A[i * n + k] * history[column + k * stride]
        out[i] = acc


def invert_matrix(A, B, n):
    """Gauss-Jordan inversion with full pivoting; returns 1 or 0."""
    if n == 0:
        return 1
    marks = [0] * n
    for i in range(n * n):
        B[i] = 0.0
    for i in range(n):
        B[i * n + i] = 1.0
    for _ in range(n):
        largest = 0.0
        prow = -1
        pcol = -1
        for i in range(n):
            if marks[i] == 1:
                continue
            for j in range(n):
                if marks[j] != 0:
                    continue
                mag = abs(A[i * n + j])
                if mag >= largest:
                    largest = mag
                    prow = i
                    pcol = j
        if pcol < 0:
            return 0
        c = pcol
        marks[c] = 1
        if prow != c:
            for l in range(n):
                A[prow * n + l], A[c * n + l] = A[c * n + l], A[prow * n + l]
            for l in range(n):
                B[prow * n + l], B[c * n + l] = B[c * n + l], B[prow * n + l]
        if A[c * n + c] == 0.0:
            return 0
        r = 1.0 / A[c * n + c]
        for l in range(n):
            A[c * n + l] = A[c * n + l] * r
        for l in range(n):
            B[c * n + l] = B[c * n + l] * r
        for k in range(n):
            if k == c:
                continue
            f = A[k * n + c]
            for l in range(n):
                A[k * n + l] = A[k * n + l] - f * A[c * n + l]
            for l in range(n):
                B[k * n + l] = B[k * n + l] - f * B[c * n + l]
    return 1


# --------------------------------------------------------------------- solver

def initial_state(n, displacement, velocity, speed, ratio):
    for i in range(n):
        displacement[i] = 0.0
        velocity[i] = 0.0
    velocity[0] = speed
    velocity[1] = -_div(speed, ratio)
    velocity[2] = speed
    velocity[3] = -_div(speed, ratio)


def compute_step_count(case, omega, dt):
    pi = math.acos(-1.0)
    quotient = _div(2.0 * pi * float(case.turnCount), omega * dt)
    return 2 + _trunc_to_int32(math.trunc(quotient))


class Histories:
    def __init__(self, n, step_count, dt, disp, vel, acc, force):
        self.n = n
        self.step_count = step_count
        self.dt = dt
        self.displacement = disp
        self.velocity = vel
        self.acceleration = acc
        self.force = force


def integrate_response(case, n, M, C, K, F, x0, v0, omega, dt, rate_grouping=None):
    if rate_grouping is None:
        rate_grouping = RATE_GROUPING
    rb1 = math.cos(case.alpha) * case.r1
    rb2 = math.cos(case.alpha) * case.r2
    meq = _div(case.J1 * case.J2,
               _pow(case.r2, 2.0) * case.J1 + _pow(case.r1, 2.0) * case.J2)
    sc = compute_step_count(case, omega, dt)
    dt2 = _pow(dt, 2.0)

    def cm(k):
        return _sqrt(abs(k) * meq) * case.zeta1 * 2.0

    def delta(u, base=0, stride=1):
        return (rb1 * u[base] + rb2 * u[base + stride]) + u[base + 4 * stride] - u[base + 5 * stride]

    vec_a = [0.0] * n
    vec_b = [0.0] * n
    W1 = [0.0] * (n * n)
    W2 = [0.0] * (n * n)
    W3 = [0.0] * (n * n)
    W4 = [0.0] * (n * n)
    disp = [0.0] * (n * sc)
    vel = [0.0] * (n * sc)
    acc = [0.0] * (n * sc)
    force = [0.0] * sc

    # Mesh state at angle 0.
    fr = case.friction_at_mesh(0.0)
    k0 = case.mesh_stiffness(0.0, 1.01 * case.backlash)
    cm0 = cm(k0)
    case.assemble_damping_stiffness(n, C, K, cm0, k0, fr, 0.0)

    # Initial acceleration.
    p = [0.0] * n
    q = [0.0] * n
    multiply_matrix(K, x0, p, n, 1)
    multiply_matrix(C, v0, q, n, 1)
    e = [0.0] * n
    r = [0.0] * n
    scaled_sum(p, q, e, n, 1, 1.0, 1.0)
    scaled_sum(F, e, r, n, 1, 1.0, -1.0)
    copy_values(M, W1, n, n)
    invert_matrix(W1, W2, n)
    multiply_matrix(W2, r, vec_a, n, 1)
    a0 = vec_a

    # Start-up.
    store_column(a0, acc, n, sc, 0)
    store_column(a0, acc, n, sc, 1)
    w = [0.0] * n
    scaled_sum(v0, x0, w, n, 1, -dt, 1.0)
    scaled_sum(a0, w, vec_b, n, 1, dt2 * 0.5, 1.0)
    x_prev = vec_b
    store_column(x_prev, disp, n, sc, 0)
    store_column(x0, disp, n, sc, 1)
    store_column(v0, vel, n, sc, 0)
    store_column(v0, vel, n, sc, 1)

    force[0] = cm0 * delta(vel, 0, sc) + k0 * delta(disp, 0, sc)

    mesh_angle = disp[0]
    d = 1.01 * case.backlash

    if sc >= 3:
        h = 1.0 / dt
        c_minus = -0.5 * h
        g = 1.0 / dt2
        g2 = g * (-2.0)
        c_plus = h * 0.5
        x_new = vec_a
        t = [0.0] * n
        rhs = [0.0] * n
        for s in range(1, sc - 1):
            mesh_angle = (disp[s] - disp[s - 1]) + mesh_angle
            if mesh_angle > case.contactAngle:
                mesh_angle = mesh_angle - case.pitchAngle
            fr = case.friction_at_mesh(mesh_angle)
            k = case.mesh_stiffness(mesh_angle, d)
            case.assemble_damping_stiffness(n, C, K, cm(k), k, fr, mesh_angle)

            scaled_sum(M, C, W1, n, n, g, c_minus)
            multiply_by_column(W1, disp, p, s - 1, n, sc)
            scaled_sum(K, M, W2, n, n, 1.0, g2)
            multiply_by_column(W2, disp, q, s, n, sc)
            scaled_sum(p, q, t, n, 1, 1.0, 1.0)
            scaled_sum(F, t, rhs, n, 1, 1.0, -1.0)

            scaled_sum(M, C, W3, n, n, g, c_plus)
            invert_matrix(W3, W4, n)
            multiply_matrix(W4, rhs, x_new, n, 1)
            store_column(x_new, disp, n, sc, s + 1)
            d = rb1 * x_new[0] + rb2 * x_new[1] + x_new[4] - x_new[5]

        # Post-pass.
        half_over_dt = 0.5 / dt
        one_over_dt2 = 1.0 / dt2
        for j in range(1, sc - 1):
            for i in range(n):
                xm = disp[i * sc + j - 1]
                xc = disp[i * sc + j]
                xp = disp[i * sc + j + 1]
                vel[i * sc + j] = (xp - xm) * half_over_dt
                acc[i * sc + j] = ((xp - 2.0 * xc) + xm) * one_over_dt2
            delta_j = (rb1 * disp[j] + (rb2 * disp[sc + j] + disp[4 * sc + j])) - disp[5 * sc + j]
            k_j = case.mesh_stiffness(disp[j], delta_j)
            cm_j = cm(k_j)
            if rate_grouping == "plain":
                rate_j = delta(vel, j, sc)
            else:
                rate_j = (rb1 * vel[j] + (rb2 * vel[sc + j] + vel[4 * sc + j])) - vel[5 * sc + j]
            force[j] = cm_j * rate_j + k_j * delta_j

    return Histories(n, sc, dt, disp, vel, acc, force)


def simulate(case, rate_grouping=None):
    """Derive the case and run the simulation; returns the histories."""
    if case.meshModel == "periodic":
        import periodic_model  # the periodic mesh model builds on this module
        return periodic_model.simulate(case)
    n = N_DOF
    case.derive()
    M = [0.0] * (n * n)
    C = [0.0] * (n * n)
    K = [0.0] * (n * n)
    F = [0.0] * n
    x0 = [0.0] * n
    v0 = [0.0] * n
    F[2] = case.motorTorqueSi
    F[3] = case.loadTorqueSi
    case.assemble_mass_matrix(n, M)
    initial_state(n, x0, v0, case.omega, _div(case.r2, case.r1))
    return integrate_response(case, n, M, C, K, F, x0, v0, case.omega,
                              case.timeStep, rate_grouping)


# ---------------------------------------------------------------- file output

def fmt_f(value, width, precision):
    """printf("%W.Pf") as glibc prints it, including inf and signed NaN."""
    if value != value:
        text = "-nan" if math.copysign(1.0, value) < 0.0 else "nan"
        return text.rjust(width)
    return "%*.*f" % (width, precision, value)


def _encode(text):
    return text.replace("\n", "\r\n").encode("cp1252")


BANNER = "\nKINEVAR 1.0\t\tSolution mod\u00e8le dynamique\n\n"

HEADERS = {
    "dep": ("Temps     \t   Pos. angu. pig.\t   Pos. angu. roue\t   Pos. angu. mot.\t"
            "   Pos. angu. cha.\t   Coordon. X pig.\t   Coordon. X roue\t"
            "   Coordon. Y pig.\t   Coordon. Y roue \n"),
    "vit": ("Temps     \t   Vit. angu. pig.\t   Vit. angu. roue\t   Vit. angu. mot.\t"
            "   Vit. angu. cha.\t    Vit. l. X pig.\t    Vit. l. X roue\t"
            "    Vit. l. Y pig.\t    Vit. l. Y roue \n"),
    "acc": ("Temps     \t   Acc. angu. pig.\t   Acc. angu. roue\t   Acc. angu. mot.\t"
            "   Acc. angu. cha.\t   Acc. l. X pig.\t   Acc. l. X roue\t"
            "   Acc. l. Y pig.\t   Acc. l. Y roue\t   Force contact dynami. \n"),
}


def history_file_bytes(case, hist, kind):
    n = hist.n
    sc = hist.step_count
    if kind == "dep":
        data, rows = hist.displacement, sc
    elif kind == "vit":
        data, rows = hist.velocity, sc - 1
    else:
        data, rows = hist.acceleration, sc - 1
    parts = [BANNER,
             "Pignon: %s dents, roue: %s dents\n\n" % (fmt_f(case.z1, 3, 0), fmt_f(case.z2, 3, 0)),
             HEADERS[kind]]
    t = 0.0
    for k in range(rows):
        row = [fmt_f(t, 12, 8), "\t"]
        for j in range(n):
            row.append(fmt_f(data[j * sc + k], 18, 7))
            row.append("\t")
        if kind == "acc":
            row.append(fmt_f(hist.force[k], 18, 7))
            row.append("\t")
        row.append("\n")
        parts.append("".join(row))
        t = t + hist.dt
    return _encode("".join(parts))


def summary_bytes(case):
    pi = math.acos(-1.0)
    f = fmt_f
    text = (
        "\nKINEVAR 1.0\t\tSolution mod\u00e8le dynamique\n\n\n"
        "SOMMAIRE des conditions d'op\u00e9ration\n\n\n"
        + "Pignon: %s dents, roue: %s dents\n\n" % (f(case.z1, 3, 0), f(case.z2, 3, 0))
        + "Entraxe de fonctionnement: %s [mm] \n\n" % f(case.aw * 1000.0, 12, 8)
        + "Angle de pression de fonctionnement    : %s [degr\u00e9s] \n\n"
        % f(case.alphaW * 180.0 / pi, 12, 8)
        + "Rayon primitif de fonctionnement pignon: %s [mm] \n\n" % f(case.rw1 * 1000.0, 12, 8)
        + "Rayon primitif de fonctionnement roue  : %s [mm] \n\n" % f(case.rw2 * 1000.0, 12, 8)
        + "Rapport de conduite: %s  \n\n"
        % f(_div(case.approachAngle + case.recessAngle, case.pitchAngle), 12, 8)
        + "Dur\u00e9e angulaire de la p\u00e9riode d'approche: %s [degr\u00e9s]  \n\n"
        % f(case.approachAngle * 180.0 / pi, 12, 8)
        + "Dur\u00e9e angulaire de la p\u00e9riode de retrait: %s [degr\u00e9s]  \n\n"
        % f(case.recessAngle * 180.0 / pi, 12, 8)
        + "Jeu de fonctionnement: %s [mm] \n\n" % f(case.backlash * 1000.0, 12, 8)
    )
    return _encode(text)


def result_files(case, hist):
    """Return {suffix: bytes} for the four result files."""
    summary = summary_bytes(case)
    if case.meshModel == "periodic":
        import periodic_model
        summary += periodic_model.summary_line_bytes(case)
    return {
        "_dep.txt": history_file_bytes(case, hist, "dep"),
        "_vit.txt": history_file_bytes(case, hist, "vit"),
        "_acc.txt": history_file_bytes(case, hist, "acc"),
        "_sommaire.txt": summary,
    }


def write_results(case, hist, base):
    for suffix, content in result_files(case, hist).items():
        with open(base + suffix, "wb") as handle:
            handle.write(content)


# ------------------------------------------------------------------------ CLI

def derived_dict(case):
    """Normalised inputs, derived fields and stepCount, as plain values."""
    out = {}
    for name, _, _ in INPUT_FIELDS:
        out[name] = getattr(case, name)
    for name in DERIVED_FIELDS:
        out[name] = getattr(case, name)
    out["stepCount"] = compute_step_count(case, case.omega, case.timeStep)
    return out


def case_from_settings(settings):
    case = GearPairCase()
    for item in settings:
        if "=" not in item:
            raise ValueError("expected key=value, got %r" % item)
        key, value = item.split("=", 1)
        case.set_input(key.strip(), value.strip())
    return case


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--set", action="append", default=[], metavar="KEY=VALUE",
                        help="override one input field (form units)")
    parser.add_argument("--out", metavar="BASE", help="write BASE_dep.txt ... BASE_sommaire.txt")
    parser.add_argument("--derive", action="store_true",
                        help="print normalised inputs and derived values as JSON")
    parser.add_argument("--rate-grouping", choices=("plain", "postpass"), default=RATE_GROUPING,
                        help="grouping of the mesh deflection rate in the post-pass")
    args = parser.parse_args(argv)
    if not args.out and not args.derive:
        parser.error("give --out BASE and/or --derive")

    case = case_from_settings(args.set)
    if args.derive:
        case.derive()
        values = derived_dict(case)
        print(json.dumps(values, allow_nan=True))
    if args.out:
        case = case_from_settings(args.set)
        hist = simulate(case, args.rate_grouping)
        write_results(case, hist, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
