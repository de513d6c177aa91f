#!/usr/bin/env python3
"""Independent Python model of Kinevar's periodic mesh model.

It builds on reference_model.py (the derivation, the friction of the three
pairs, the mass, damping and stiffness assembly, the Gauss-Jordan inverse and
the file writing, all shared with the classic model) and adds what the
periodic model changes:

- the mesh phase phi = theta1 mod pitch, a function of one displacement column;
- the stiffness level: 0, rho or 1 for 0, 1 and 2 or more pairs in contact,
  with linear ramps of width r pitches centred on the switches when r > 0;
- the clearance function: k = level * kMax on the working flanks (delta >= 0)
  and on the back flanks (delta < -g, force k * (delta + g)), 0 inside the play
  g = max(0, backlash * cos(alphaW)); the offset k * g enters as a load
  -k * e * a, a = (a1, a2, 0, 0, 1, -1, -muSum, +muSum);
- the teeth never pull (unless tensileContact): the force predicted from the
  deflection and its backward rate decides whether the step is free, and a
  step whose applied force (with the central rate) still pulls on the working
  flanks or pushes on the back flanks is taken again with the flanks free;
- the start-up at the initial state itself, and the post-pass force
  cm * rate + k * (delta + e) with exactly the mesh values of the step.

Every expression is written in the order the model's documents write it,
left to right, so a run must give kinevar-cli's four files byte for byte.
Where the documents leave an order open, these are the readings taken (and
kinevar-cli agrees with each to the last bit):

- the deflection of a column and its rate: ((rb1 x0 + rb2 x1) + x4) - x5, the
  same function in the step and in the post-pass;
- the clearance load: ((-k) e) a_i, added to F before the step's t is taken off;
- a ramp: rho + ((1 - rho)(psi + h)) / (2h), h = (r p) / 2;
- the sweep: omega = pi n (1/30), as the run's derivation writes it,
  dt = 2 pi / ((z1 N_m) omega); a window's RMS force sqrt(mean^2 + std^2),
  with the sums about F_static; its measured speed the mean of the pinion's
  central-difference speeds over the window;
- the speed hold: the momentum of the rigid rotation
  (J1 v0 + Jm v2) - (r1/r2) (J2 v1 + JL v3), each J_i v_i written
  J_i (x_s - x_(s-1))_i / dt; the load torque TL + ((p_end - p_start) / T_w) / (r1/r2);
  the velocity change moves column s - 1 by -dt times it.

The module also gives the key figures of a run (steady window, dynamic
factor, force extremes, peak-to-peak transmission error, mesh harmonics as
exact Fourier integrals), one point of the speed sweep with the static start
(holding its speed with tooth friction, telling the period of its response),
and the physics checks of the model (mean stiffness, mean force).
"""

import math
import struct
import sys

import reference_model as ref

N = ref.N_DOF


# ----------------------------------------------------------------- mesh law

class PeriodicMesh:
    """The periodic mesh law of one derived case."""

    def __init__(self, case):
        self.case = case
        self.p = case.pitchAngle
        self.c = case.contactAngle
        self.kMax = case.kMax
        self.rho = case.singleContactRatio
        self.r = case.transitionWidth
        self.g = free_play(case)
        self.tensile = case.tensileContact
        self.zeta1 = case.zeta1
        # The solver's base radii and equivalent mass (reference pitch radii and
        # pressure angle), as the classic solver computes them.
        self.rb1 = math.cos(case.alpha) * case.r1
        self.rb2 = math.cos(case.alpha) * case.r2
        self.meq = ref._div(case.J1 * case.J2,
                            ref._pow(case.r2, 2.0) * case.J1 + ref._pow(case.r1, 2.0) * case.J2)

    def phase(self, theta1):
        p = self.p
        phi = theta1 - p * float(math.floor(theta1 / p))
        if phi >= p:
            phi = phi - p
        if phi < 0.0:
            phi = phi + p
        return phi

    def pairs(self, phi):
        if phi > self.c:
            return 0
        return int(math.floor((self.c - phi) / self.p)) + 1

    def level(self, phi):
        rho = self.rho
        if self.r <= 0.0:
            n = self.pairs(phi)
            return 0.0 if n == 0 else (rho if n == 1 else 1.0)
        p = self.p
        D = self.c - p
        h = self.r * p / 2.0
        psi = phi - p if phi > p - h else phi
        if psi < h:
            # A new pair enters: the ramp is centred on phi = 0.
            return rho + (1.0 - rho) * (psi + h) / (2.0 * h)
        if phi < D - h:
            return 1.0
        if phi < D + h:
            # The pair ahead leaves: the ramp is centred on D = c - p.
            return 1.0 - (1.0 - rho) * (phi - (D - h)) / (2.0 * h)
        return rho

    def contact(self, phi, delta):
        """(k, e, region): region +1 working flanks, 0 free, -1 back flanks."""
        kz = self.level(phi) * self.kMax
        if delta >= 0.0:
            return kz, 0.0, 1
        if delta >= -self.g:
            return 0.0, 0.0, 0
        return kz, self.g, -1

    def cm(self, k):
        return ref._sqrt(abs(k) * self.meq) * self.zeta1 * 2.0

    def delta(self, u):
        """Mesh deflection (or its rate) of a state vector, left to right."""
        return ((self.rb1 * u[0] + self.rb2 * u[1]) + u[4]) - u[5]

    def mean_stiffness(self):
        """Mean of the stiffness wave over a mesh period (1 <= eps < 2 closed form)."""
        eps = self.c / self.p
        if eps >= 2.0:
            return self.kMax
        if eps < 1.0:
            return self.kMax * self.rho * eps
        return self.kMax * (eps - 1.0 + self.rho * (2.0 - eps))


def free_play(case):
    """The play that the deflection along the line of action must cross: the
    circumferential backlash on the operating pitch circles, projected."""
    return max(0.0, case.backlash * math.cos(case.alphaW))


class MeshState:
    """The mesh values that one column gives, used by its step and by the
    post-pass alike."""
    __slots__ = ("phi", "friction", "k", "e", "region", "cm", "delta", "released")


def mesh_state(mesh, dt, x_prev, x_cur):
    """Mesh values of column s from columns s - 1 and s (the teeth-never-pull
    test needs the backward rate of the deflection)."""
    state = MeshState()
    state.phi = mesh.phase(x_cur[0])
    state.delta = mesh.delta(x_cur)
    state.friction = mesh.case.friction_at_mesh(state.phi)
    k, e, region = mesh.contact(state.phi, state.delta)
    state.released = False
    if not mesh.tensile and region != 0:
        rate = (state.delta - mesh.delta(x_prev)) / dt
        predicted = k * (state.delta + e) + mesh.cm(k) * rate
        if (region == 1 and predicted < 0.0) or (region == -1 and predicted > 0.0):
            k, e, region = 0.0, 0.0, 0
            state.released = True
    state.k = k
    state.e = e
    state.region = region
    state.cm = mesh.cm(k)
    return state


# ------------------------------------------------------------------- stepper

def _make_mat_vec():
    """A x for an 8 x 8 row-major matrix, each row summed from 0.0 in ascending
    column order (the order of the matrix kernels), unrolled for speed."""
    rows = []
    for i in range(N):
        terms = "".join(" + A[%d] * x[%d]" % (i * N + k, k) for k in range(N))
        rows.append("0.0" + terms)
    source = "def mat_vec(A, x):\n    return [%s]\n" % ",\n            ".join(rows)
    namespace = {}
    exec(source, namespace)
    return namespace["mat_vec"]


_mat_vec = _make_mat_vec()


class Stepper:
    """The dense central-difference step of the periodic model.

    Each step assembles C and K at the column's mesh state, builds the
    right-hand side with the clearance load and inverts M/dt^2 + C/(2dt) with
    the Gauss-Jordan inverse, as the classic step does."""

    def __init__(self, case, mesh, F, dt):
        self.case = case
        self.mesh = mesh
        self.F = F
        self.dt = dt
        self.M = [0.0] * (N * N)
        self.C = [0.0] * (N * N)
        self.K = [0.0] * (N * N)
        case.assemble_mass_matrix(N, self.M)
        dt2 = ref._pow(dt, 2.0)
        self.dt2 = dt2
        h = 1.0 / dt
        self.c_minus = -0.5 * h
        self.g = 1.0 / dt2
        self.g2 = self.g * (-2.0)
        self.c_plus = h * 0.5
        self._by_damping = {}
        self._by_stiffness = {}

    def assemble(self, state):
        self.case.assemble_damping_stiffness(N, self.C, self.K, state.cm, state.k,
                                             state.friction, state.phi)

    def loaded_force(self, state):
        """F + F_cl with the clearance load F_cl = -k * e * a."""
        if state.e == 0.0:
            return list(self.F)  # F + (-k * 0) * a is F itself
        _, _, a1, a2, _, mu_sum = self.case.friction_arms(state.friction, state.phi)
        arms = (a1, a2, 0.0, 0.0, 1.0, -1.0, -mu_sum, mu_sum)
        ke = -state.k * state.e
        F = self.F
        return [F[i] + ke * arms[i] for i in range(N)]

    def start(self, x0, v0):
        """Start-up at the initial state: returns (a0, x_minus1, state0)."""
        mesh = self.mesh
        state = MeshState()
        state.phi = mesh.phase(x0[0])
        state.delta = mesh.delta(x0)
        state.friction = self.case.friction_at_mesh(state.phi)
        state.k, state.e, state.region = mesh.contact(state.phi, state.delta)
        state.released = False
        state.cm = mesh.cm(state.k)
        self.assemble(state)
        p = _mat_vec(self.K, x0)
        q = _mat_vec(self.C, v0)
        loaded = self.loaded_force(state)
        r = [loaded[i] - (p[i] + q[i]) for i in range(N)]
        Mc = list(self.M)
        Minv = [0.0] * (N * N)
        ref.invert_matrix(Mc, Minv, N)
        a0 = _mat_vec(Minv, r)
        dt = self.dt
        w = [(-dt) * v0[i] + 1.0 * x0[i] for i in range(N)]
        x_minus1 = [(self.dt2 * 0.5) * a0[i] + 1.0 * w[i] for i in range(N)]
        return a0, x_minus1, state

    def step(self, x_prev, x_cur):
        """Column s + 1 from columns s - 1 and s; returns (x_next, state_s)."""
        state = mesh_state(self.mesh, self.dt, x_prev, x_cur)
        x_next = self._solve(state, x_prev, x_cur)
        if not self.mesh.tensile and state.region != 0:
            # The force the step applied has the central rate; when the teeth part during the
            # step it pulls (or pushes on the back flanks) although the backward rate predicted
            # contact: the step is taken again with the flanks free.
            half_over_dt = 0.5 / self.dt
            vel = [(x_next[i] - x_prev[i]) * half_over_dt for i in range(N)]
            force = state.cm * self.mesh.delta(vel) + state.k * (state.delta + state.e)
            if (state.region == 1 and force < 0.0) or (state.region == -1 and force > 0.0):
                state.k, state.e, state.region = 0.0, 0.0, 0
                state.cm = self.mesh.cm(0.0)
                state.released = True
                x_next = self._solve(state, x_prev, x_cur)
        return x_next, state

    def _solve(self, state, x_prev, x_cur):
        self.assemble(state)
        W1, inverse = self._damping_terms()
        W2 = self._stiffness_term()
        p = _mat_vec(W1, x_prev)
        q = _mat_vec(W2, x_cur)
        loaded = self.loaded_force(state)
        rhs = [1.0 * loaded[i] + (-1.0) * (1.0 * p[i] + 1.0 * q[i]) for i in range(N)]
        return _mat_vec(inverse, rhs)

    def _damping_terms(self):
        """g M + cMinus C and the inverse of g M + cPlus C for the current C.
        Both are functions of C alone (M is fixed), so they are kept for the
        next step with the same C bit for bit: the same values, less time."""
        key = struct.pack("64d", *self.C)
        terms = self._by_damping.get(key)
        if terms is None:
            M, C, g = self.M, self.C, self.g
            c_minus, c_plus = self.c_minus, self.c_plus
            W1 = [g * M[i] + c_minus * C[i] for i in range(N * N)]
            W3 = [g * M[i] + c_plus * C[i] for i in range(N * N)]
            inverse = [0.0] * (N * N)
            ref.invert_matrix(W3, inverse, N)
            if len(self._by_damping) > 4096:
                self._by_damping.clear()
            terms = self._by_damping[key] = (W1, inverse)
        return terms

    def _stiffness_term(self):
        """1.0 K + g2 M for the current K, kept likewise."""
        key = struct.pack("64d", *self.K)
        W2 = self._by_stiffness.get(key)
        if W2 is None:
            K, M, g2 = self.K, self.M, self.g2
            W2 = [1.0 * K[i] + g2 * M[i] for i in range(N * N)]
            if len(self._by_stiffness) > 4096:
                self._by_stiffness.clear()
            self._by_stiffness[key] = W2
        return W2

    def column_force(self, x_prev, x_cur, x_next, state=None):
        """Post-pass velocity, acceleration and contact force of column s."""
        dt = self.dt
        half_over_dt = 0.5 / dt
        one_over_dt2 = 1.0 / self.dt2
        vel = [(x_next[i] - x_prev[i]) * half_over_dt for i in range(N)]
        acc = [((x_next[i] - 2.0 * x_cur[i]) + x_prev[i]) * one_over_dt2 for i in range(N)]
        if state is None:
            state = mesh_state(self.mesh, dt, x_prev, x_cur)
        rate = self.mesh.delta(vel)
        force = state.cm * rate + state.k * (state.delta + state.e)
        return vel, acc, force, state


def make_system(case, load_torque=None):
    """Load vector and rigid-rotation initial state of a derived case."""
    F = [0.0] * N
    F[2] = case.motorTorqueSi
    F[3] = case.loadTorqueSi if load_torque is None else load_torque
    x0 = [0.0] * N
    v0 = [0.0] * N
    ref.initial_state(N, x0, v0, case.omega, ref._div(case.r2, case.r1))
    return F, x0, v0


class PeriodicRun:
    """Histories of a periodic run, by column, with each column's mesh state."""

    def __init__(self, dt, columns, velocities, accelerations, forces, states):
        self.dt = dt
        self.columns = columns          # stepCount displacement columns
        self.velocities = velocities    # stepCount - 1 rows written
        self.accelerations = accelerations
        self.forces = forces
        self.states = states            # mesh state of columns 1 .. stepCount - 2

    def histories(self):
        """The flat layout of reference_model.Histories (for the file writer)."""
        sc = len(self.columns)
        disp = [0.0] * (N * sc)
        vel = [0.0] * (N * sc)
        acc = [0.0] * (N * sc)
        force = [0.0] * sc
        for j, col in enumerate(self.columns):
            for i in range(N):
                disp[i * sc + j] = col[i]
        for j, col in enumerate(self.velocities):
            for i in range(N):
                vel[i * sc + j] = col[i]
        for j, col in enumerate(self.accelerations):
            for i in range(N):
                acc[i * sc + j] = col[i]
        for j, value in enumerate(self.forces):
            force[j] = value
        return ref.Histories(N, sc, self.dt, disp, vel, acc, force)


def run(case):
    """Run a derived case with the periodic model; returns a PeriodicRun."""
    mesh = PeriodicMesh(case)
    F, x0, v0 = make_system(case)
    dt = case.timeStep
    sc = ref.compute_step_count(case, case.omega, dt)
    stepper = Stepper(case, mesh, F, dt)
    a0, x_minus1, state0 = stepper.start(x0, v0)
    columns = [x_minus1, list(x0)]
    velocities = [list(v0)]
    accelerations = [a0]
    # Start-up force: cm0 * delta(v0) + k0 * (delta(x(-1)) + e0).
    forces = [state0.cm * mesh.delta(v0) + state0.k * (mesh.delta(x_minus1) + state0.e)]
    states = [None]
    if sc < 3:  # no step: only the start-up row reaches the files
        return PeriodicRun(dt, columns, velocities, accelerations, forces, states)
    for s in range(1, sc - 1):
        x_next, state = stepper.step(columns[s - 1], columns[s])
        columns.append(x_next)
        states.append(state)
    for j in range(1, sc - 1):
        vel, acc, force, _ = stepper.column_force(columns[j - 1], columns[j], columns[j + 1],
                                                  states[j])
        velocities.append(vel)
        accelerations.append(acc)
        forces.append(force)
    return PeriodicRun(dt, columns, velocities, accelerations, forces, states)


def simulate(case):
    """Derive the case and run it; returns reference_model.Histories."""
    case.derive()
    return run(case).histories()


def summary_line_bytes(case):
    """The line a periodic run's summary ends with, then an empty line."""
    text = ("Mod\u00e8le d'engr\u00e8nement p\u00e9riodique: rho = %s, r = %s, g = %s [mm] \n\n"
            % (ref.fmt_f(case.singleContactRatio, 12, 8), ref.fmt_f(case.transitionWidth, 12, 8),
               ref.fmt_f(free_play(case) * 1000.0, 12, 8)))
    return ref._encode(text)


# --------------------------------------------------------------- key figures

class SteadyFigures:
    """Steady state of a run over its last whole mesh periods."""
    __slots__ = ("periods", "first", "last", "t_start", "t_end", "kv", "force_max",
                 "force_min", "deflection_pp", "separated", "back_flank",
                 "force_harmonics", "deflection_harmonics", "static_force", "mesh_frequency")


def static_force(case):
    """Tm / rb1, the mesh force that carries the motor torque."""
    return case.motorTorqueSi / (math.cos(case.alpha) * case.r1)


def steady_figures(case, run_result, orders=5):
    """Figures of the steady window: the last whole mesh periods of the run,
    at most one pinion turn and at most the second half of the run.

    The run is its post-pass columns 1 .. stepCount - 2 (column 0 is the
    back-extrapolated start), sample j at time j * dt.  The signal between
    samples is the straight line through them (the force and the deflection
    are known only at the samples), so the mean and the mesh harmonics are the
    exact Fourier integrals of that piecewise-linear signal over the window:
    c_j = (1/T) * integral of f(t) exp(-2 pi i j (t - t0) / Tm) dt, amplitude
    |c_0| for the mean and 2 |c_j| for order j.  Extremes and fractions are
    over the samples inside the window, both ends included."""
    dt = run_result.dt
    last = len(run_result.forces) - 1
    if last < 2:
        return None
    mesh_period = case.pitchAngle / case.omega
    span = (last - 1) * dt
    periods = min(int(round(case.z1)), int(math.floor(span * 0.5 / mesh_period)))
    if periods < 1:
        return None
    t_end = last * dt
    t_start = t_end - periods * mesh_period
    # First sample inside the window (a hair of rounding tolerated at the edge).
    first = int(math.ceil(t_start / dt - 1e-9))
    figures = SteadyFigures()
    figures.periods = periods
    figures.first = first
    figures.last = last
    figures.t_start = t_start
    figures.t_end = t_end
    figures.static_force = static_force(case)
    figures.mesh_frequency = case.z1 * case.inputSpeedRpm / 60.0
    forces = run_result.forces
    states = run_result.states
    window = range(first, last + 1)
    figures.force_max = max(forces[j] for j in window)
    figures.force_min = min(forces[j] for j in window)
    figures.kv = figures.force_max / figures.static_force
    deflections = [states[j].delta for j in range(1, last + 1)]
    deflections.insert(0, None)
    figures.deflection_pp = (max(deflections[j] for j in window)
                             - min(deflections[j] for j in window))
    count = last - first + 1
    figures.separated = sum(1 for j in window if states[j].region == 0) / count
    figures.back_flank = sum(1 for j in window if states[j].region == -1) / count
    figures.force_harmonics = fourier_amplitudes(forces, dt, t_start, t_end, mesh_period, orders)
    figures.deflection_harmonics = fourier_amplitudes(deflections, dt, t_start, t_end,
                                                      mesh_period, orders)
    return figures


def fourier_amplitudes(samples, dt, t_start, t_end, mesh_period, orders):
    """Amplitudes of the mean and of mesh orders 1 .. orders of the
    piecewise-linear signal through samples[j] at j * dt, integrated exactly
    over [t_start, t_end]."""
    length = t_end - t_start

    def value_at(t):
        x = t / dt
        j = min(int(math.floor(x)), len(samples) - 2)
        frac = x - j
        return samples[j] + (samples[j + 1] - samples[j]) * frac

    # Breakpoints: the window's ends and every sample strictly inside.
    first = int(math.floor(t_start / dt)) + 1
    last = int(math.ceil(t_end / dt)) - 1
    points = [(t_start, value_at(t_start))]
    for j in range(first, last + 1):
        points.append((j * dt, samples[j]))
    points.append((t_end, samples[int(round(t_end / dt))]))
    amplitudes = []
    for order in range(orders + 1):
        w = 2.0 * math.pi * order / mesh_period
        total = 0j
        for (ta, fa), (tb, fb) in zip(points, points[1:]):
            h = tb - ta
            if h <= 0.0:
                continue
            total += _linear_segment_integral(fa, fb, ta - t_start, h, w)
        c = total / length
        amplitudes.append(abs(c) if order == 0 else 2.0 * abs(c))
    return amplitudes


def _linear_segment_integral(fa, fb, offset, h, w):
    """Integral over [offset, offset + h] of the line from fa to fb times
    exp(-i w t), in closed form."""
    if w == 0.0:
        return complex(0.5 * (fa + fb) * h)
    slope = (fb - fa) / h
    iw = 1j * w
    e_a = complex(math.cos(w * offset), -math.sin(w * offset))
    e_h = complex(math.cos(w * h), -math.sin(w * h))
    # integral_0^h (fa + slope tau) exp(-i w tau) dtau
    i0 = (1.0 - e_h) / iw
    i1 = -h * e_h / iw + (1.0 - e_h) / (iw * iw)
    return e_a * (fa * i0 + slope * i1)


# ----------------------------------------------------------------- sweep point

def highest_natural_frequency(case):
    """Largest undamped natural frequency [Hz] of M^-1 K with the mesh at kMax
    and no friction (cyclic Jacobi on M^-1/2 K M^-1/2)."""
    M = [0.0] * (N * N)
    C = [0.0] * (N * N)
    K = [0.0] * (N * N)
    case.assemble_mass_matrix(N, M)
    case.assemble_damping_stiffness(N, C, K, 0.0, case.kMax, [0.0, 0.0, 0.0], 0.0)
    scale = [1.0 / math.sqrt(M[i * N + i]) for i in range(N)]
    A = [[K[i * N + j] * scale[i] * scale[j] for j in range(N)] for i in range(N)]
    for i in range(N):  # symmetrise the rounding of the two triangles
        for j in range(i + 1, N):
            A[i][j] = A[j][i] = 0.5 * (A[i][j] + A[j][i])
    for _ in range(100):
        off = sum(A[i][j] * A[i][j] for i in range(N) for j in range(N) if i != j)
        if off <= 1e-30 * sum(A[i][i] * A[i][i] for i in range(N)):
            break
        for p in range(N):
            for q in range(p + 1, N):
                if A[p][q] == 0.0:
                    continue
                theta = (A[q][q] - A[p][p]) / (2.0 * A[p][q])
                t = math.copysign(1.0, theta) / (abs(theta) + math.sqrt(theta * theta + 1.0))
                c = 1.0 / math.sqrt(t * t + 1.0)
                s = t * c
                for k in range(N):
                    akp, akq = A[k][p], A[k][q]
                    A[k][p] = c * akp - s * akq
                    A[k][q] = s * akp + c * akq
                for k in range(N):
                    apk, aqk = A[p][k], A[q][k]
                    A[p][k] = c * apk - s * aqk
                    A[q][k] = s * apk + c * aqk
    return math.sqrt(max(A[i][i] for i in range(N))) / (2.0 * math.pi)


class WindowStats:
    """Statistics of one window of a sweep point (a pinion turn, or whole
    periods of the response)."""
    __slots__ = ("force_max", "force_min", "force_mean", "force_rms", "force_std",
                 "defl_max", "defl_min", "defl_mean", "defl_pp", "separated", "back_flank",
                 "measured_rpm")


class SweepPoint:
    __slots__ = ("speed_rpm", "steps_per_mesh", "windows", "converged", "kv", "last",
                 "static_force", "dt", "omega", "period_meshes", "load_torque")


# A point whose mean speed over its last window is more than this far off the
# asked one (relative) is flagged; with tooth friction a point settles only
# once its rigid rotation ends a window within a tenth of it.
SPEED_DRIFT_LIMIT = 0.005
SPEED_HELD = 0.1 * SPEED_DRIFT_LIMIT


class SpeedHold:
    """Holds a sweep point at its asked speed when the teeth rub.

    The balancing load torque leaves out the power that tooth friction takes.
    The rigid rotation r = (1, -r1/r2, 1, -r1/r2, 0, 0, 0, 0) strains neither
    the shafts nor the mesh, so its momentum p = r^T M v changes over a window
    by the window's mean unbalanced torque times its length.  After a window
    the load torque takes in that torque (r^T F = Tm - (r1/r2) TL), and the
    rigid rotation is brought back to the asked speed: the velocity change
    (omega - p / r^T M r) r."""

    def __init__(self, case, omega, dt, load_torque):
        self.omega = omega
        self.dt = dt
        self.ratio = case.r1 / case.r2
        # Pinion, wheel, motor, load: the diagonal of M on the four angles.
        self.inertia = (case.J1, case.J2, case.motorInertiaSi, case.loadInertiaSi)
        self.rigid_inertia = (case.J1 + case.motorInertiaSi
                              + (case.J2 + case.loadInertiaSi) * self.ratio * self.ratio)
        self.load_torque = load_torque
        self.start_momentum = 0.0
        self.speed_gap = 0.0

    def momentum(self, x_prev, x_cur):
        """r^T M v with the backward difference v = (x_s - x_(s-1)) / dt, the
        momentum the scheme carries from step to step."""
        J, dt = self.inertia, self.dt

        def moving(i):
            return J[i] * (x_cur[i] - x_prev[i]) / dt

        return moving(0) + moving(2) - self.ratio * (moving(1) + moving(3))

    def window_starts(self, x_prev, x_cur):
        self.start_momentum = self.momentum(x_prev, x_cur)

    def window_ends(self, x_prev, x_cur, duration):
        """Corrects the load torque by the window's mean unbalanced torque and
        returns the velocity change that brings the rigid rotation back to the
        asked speed; speed_gap is then the rigid rotation's speed relative to
        the asked one, before that change."""
        end_momentum = self.momentum(x_prev, x_cur)
        self.load_torque += (end_momentum - self.start_momentum) / duration / self.ratio
        gap = self.omega - end_momentum / self.rigid_inertia
        self.speed_gap = -gap / self.omega
        change = [0.0] * N
        change[0] = gap
        change[2] = gap
        change[1] = -self.ratio * gap
        change[3] = -self.ratio * gap
        return change


def has_tooth_friction(case):
    return case.mu1 != 0.0 or case.mu2 != 0.0 or case.mu3 != 0.0


# The period of a settled response in mesh periods: the longest looked for, and
# how closely mesh periods k apart must agree (in tolerances) for k to be it.
LONGEST_PERIOD_MESHES = 256
PERIOD_SLACK = 10.0
PERIOD_CONTRAST = 10.0


class PeriodDetector:
    """The period, in mesh periods, that a window's response shows.

    Each mesh period is summed up by its largest, smallest and mean contact
    force and its largest and smallest deflection, and compared with each of
    the k = 1 .. min(z1, 256) mesh periods before it: the mismatch at k is the
    largest difference over its tolerance, and a window keeps the worst per k.
    The window's period is the shortest k (among the shifts that had mesh
    periods to compare with when the window started) whose mismatch is at
    most PERIOD_SLACK and PERIOD_CONTRAST times below that of every shorter
    shift; 0 when none is."""

    def __init__(self, teeth, steps_per_mesh, force_tolerance, deflection_tolerance):
        self.steps_per_mesh = steps_per_mesh
        self.longest = min(max(teeth, 1), LONGEST_PERIOD_MESHES)
        self.force_tolerance = force_tolerance
        self.deflection_tolerance = deflection_tolerance
        self.count = 0
        self.now = None          # [force max, force min, force sum, deflection max, deflection min]
        self.past = []           # the last `longest` mesh periods, newest last
        self.comparable = 0      # mesh periods stored when the window started
        self.mismatch = [0.0] * (self.longest + 1)

    def add(self, force, deflection):
        now = self.now
        if self.count == 0:
            now = self.now = [force, force, 0.0, deflection, deflection]
        else:
            if force > now[0]:
                now[0] = force
            if force < now[1]:
                now[1] = force
            if deflection > now[3]:
                now[3] = deflection
            if deflection < now[4]:
                now[4] = deflection
        now[2] += force
        self.count += 1
        if self.count == self.steps_per_mesh:
            self._close_mesh_period()

    def _close_mesh_period(self):
        self.count = 0
        now, ft, dt = self.now, self.force_tolerance, self.deflection_tolerance
        mesh_steps = float(self.steps_per_mesh)
        for k in range(1, len(self.past) + 1):
            before = self.past[-k]
            difference = max(abs(now[0] - before[0]) / ft, abs(now[1] - before[1]) / ft,
                             abs(now[2] - before[2]) / mesh_steps / ft,
                             abs(now[3] - before[3]) / dt, abs(now[4] - before[4]) / dt)
            if math.isnan(difference):  # tolerances of a degenerate case
                difference = math.inf
            if difference > self.mismatch[k]:
                self.mismatch[k] = difference
        self.past.append(now)
        if len(self.past) > self.longest:
            del self.past[0]

    def window_period(self):
        """The period the window just ended shows; starts the next window."""
        period = 0
        shorter = math.inf  # the closest agreement at a shorter shift
        for k in range(1, self.comparable + 1):
            mismatch = self.mismatch[k]
            if mismatch <= PERIOD_SLACK and PERIOD_CONTRAST * mismatch <= shorter:
                period = k
                break
            shorter = min(shorter, mismatch)
        self.mismatch = [0.0] * (self.longest + 1)
        self.comparable = len(self.past)
        return period


def sweep_point(case, speed_rpm, steps_per_mesh_min=400, tolerance=2e-3, max_windows=60):
    """One speed of the sweep with the static start and the dense step.

    case: the case's inputs (not yet derived); its speed is replaced by
    speed_rpm and its load torque by the one that balances the motor torque
    through the mesh, Tm * rb2 / rb1.  With tooth friction a SpeedHold
    corrects the load torque and the speed after every window, and the point
    settles only once the speed is held.  Windows are pinion turns until the
    response shows, twice running, a period k > 1 that does not divide the
    tooth count; from then on they hold k * ceil(z1 / k) mesh periods."""
    case.inputSpeedRpm = speed_rpm
    case.derive()  # omega = pi * n * (1/30), as every speed is converted
    mesh = PeriodicMesh(case)
    omega = case.omega
    z1 = int(round(case.z1))
    f_mesh = case.z1 * speed_rpm / 60.0
    f_max = highest_natural_frequency(case)
    steps_per_mesh = max(steps_per_mesh_min, int(math.ceil(25.0 * f_max / f_mesh)))
    dt = 2.0 * math.pi / (case.z1 * steps_per_mesh * omega)
    load = balanced_load_torque(case)
    F, _, v0 = make_system(case, load)
    x0 = static_start(case, mesh)
    stepper = Stepper(case, mesh, F, dt)
    hold = SpeedHold(case, omega, dt, load) if has_tooth_friction(case) else None
    _, x_minus1, _ = stepper.start(x0, v0)
    f_static = static_force(case)
    force_tolerance = tolerance * f_static
    periods = PeriodDetector(z1, steps_per_mesh, force_tolerance,
                             2.0 * tolerance * f_static / case.kMax)
    x_prev, x_cur = x_minus1, list(x0)

    def run_window(steps):
        """Runs `steps` steps from the two columns (x_prev, x_cur); returns
        the window's statistics."""
        nonlocal x_prev, x_cur
        if hold:
            hold.window_starts(x_prev, x_cur)
        forces = []
        deflections = []
        regions = []
        speed_sum = 0.0
        for _ in range(steps):
            x_next, state = stepper.step(x_prev, x_cur)
            vel, _, force, _ = stepper.column_force(x_prev, x_cur, x_next, state)
            speed_sum += vel[0]
            forces.append(force)
            deflections.append(state.delta)
            regions.append(state.region)
            periods.add(force, state.delta)
            x_prev, x_cur = x_cur, x_next
        stats = window_stats(forces, deflections, regions, f_static)
        # The mean of the pinion's central-difference speeds over the window.
        stats.measured_rpm = speed_sum / steps * 30.0 / math.pi
        return stats

    point = SweepPoint()
    point.speed_rpm = speed_rpm
    point.steps_per_mesh = steps_per_mesh
    point.static_force = f_static
    point.dt = dt
    point.omega = omega
    point.converged = False
    point.load_torque = load
    window_meshes = z1
    same_length = 0   # windows run with that length
    history = []
    period = 0
    for window in range(1, max_windows + 1):
        steps = window_meshes * steps_per_mesh
        history.append(run_window(steps))
        same_length += 1
        period_before, period = period, periods.window_period()
        held = True
        if hold:
            point.load_torque = hold.load_torque  # the torque this window ran with
            change = hold.window_ends(x_prev, x_cur, float(steps) * dt)
            held = abs(hold.speed_gap) <= SPEED_HELD
        if same_length >= 3 and held \
                and _agree(history[-3], history[-2], f_static, case.kMax, tolerance) \
                and _agree(history[-2], history[-1], f_static, case.kMax, tolerance):
            point.converged = True
            break
        if period > 1 and period == period_before and z1 % period != 0 and window_meshes == z1:
            window_meshes = period * ((z1 + period - 1) // period)
            same_length = 0
        if hold:
            stepper.F[3] = hold.load_torque
            x_prev = [x_prev[i] - dt * change[i] for i in range(N)]
    point.windows = len(history)
    # A settled response with no shorter period standing out follows the teeth.
    point.period_meshes = max(period, 1) if point.converged else 0
    k = point.period_meshes
    if k > 0 and window_meshes == z1 and z1 % k != 0:
        # Turns that agree although the period does not divide the tooth count weigh its mesh
        # periods unevenly: the figures come from one more window of whole periods.
        history.append(run_window(k * ((z1 + k - 1) // k) * steps_per_mesh))
        point.windows += 1
    point.last = history[-1]
    point.kv = point.last.force_max / f_static
    return point


def balanced_load_torque(case):
    """Tm * rb2 / rb1: the load torque that the motor torque balances through
    the mesh (on the reference base circles, as the solver's)."""
    rb1 = math.cos(case.alpha) * case.r1
    rb2 = math.cos(case.alpha) * case.r2
    return case.motorTorqueSi * rb2 / rb1


def static_start(case, mesh):
    """The static deflection at mesh phase 0 under the motor torque."""
    friction = case.friction_at_mesh(0.0)
    rb1, _, a1, a2, _, mu_sum = case.friction_arms(friction, 0.0)
    W = case.motorTorqueSi / a1
    delta0 = W / (mesh.level(0.0) * case.kMax)
    kb1, kb2 = case.shaft1BendingStiffness, case.shaft2BendingStiffness
    kt1, kt2 = case.shaft1TorsionStiffness, case.shaft2TorsionStiffness
    x = [0.0] * N
    x[4] = -W / kb1
    x[5] = W / kb2
    x[6] = mu_sum * W / kb1
    x[7] = -mu_sum * W / kb2
    x[1] = 0.0
    x[0] = (delta0 - x[4] + x[5]) / mesh.rb1
    x[2] = x[0] + a1 * W / kt1
    x[3] = x[1] + a2 * W / kt2
    return x


def window_stats(forces, deflections, regions, f_static):
    count = len(forces)
    stats = WindowStats()
    stats.force_max = max(forces)
    stats.force_min = min(forces)
    # Sums about the static force, so that the deviation keeps its digits.
    d1 = 0.0
    d2 = 0.0
    for f in forces:
        d = f - f_static
        d1 += d
        d2 += d * d
    mean_dev = d1 / count
    stats.force_mean = f_static + mean_dev
    stats.force_std = math.sqrt(max(0.0, d2 / count - mean_dev * mean_dev))
    stats.force_rms = math.sqrt(stats.force_mean * stats.force_mean
                                + stats.force_std * stats.force_std)
    stats.defl_max = max(deflections)
    stats.defl_min = min(deflections)
    stats.defl_mean = sum(deflections) / count
    stats.defl_pp = stats.defl_max - stats.defl_min
    stats.separated = regions.count(0) / count
    stats.back_flank = regions.count(-1) / count
    return stats


def _agree(a, b, f_static, k_max, tolerance):
    limit = tolerance * f_static
    return (abs(a.force_max - b.force_max) <= limit and abs(a.force_min - b.force_min) <= limit
            and abs(a.force_rms - b.force_rms) <= limit
            and abs(a.force_std - b.force_std) <= limit
            and abs(a.defl_pp - b.defl_pp) <= 2.0 * limit / k_max)


# ------------------------------------------------------------- physics checks

def mean_stiffness_of_wave(mesh):
    """Mean of level(phi) * kMax over one mesh period, integrated exactly: the
    wave is piecewise linear between its breakpoints, so the trapezoid rule
    on the breakpoints (and the midpoints, to check linearity) is exact."""
    p = mesh.p
    breaks = {0.0, p}
    D = mesh.c - p
    h = mesh.r * p / 2.0
    for b in (D, D - h, D + h, h, p - h):
        if 0.0 < b < p:
            breaks.add(b)
    for m in range(1, 4):
        b = mesh.c - m * p
        if 0.0 < b < p:
            breaks.add(b)
    ordered = sorted(breaks)
    total = 0.0
    for a, b in zip(ordered, ordered[1:]):
        eps = (b - a) * 1e-9
        fa = mesh.level(a + eps)
        fb = mesh.level(b - eps)
        total += 0.5 * (fa + fb) * (b - a)
    return total / p * mesh.kMax


def physics_problems(case):
    """Sanity checks of the model on a derived case; returns a list of faults."""
    problems = []
    mesh = PeriodicMesh(case)
    eps = mesh.c / mesh.p
    if 1.0 <= eps < 2.0:
        wave = mean_stiffness_of_wave(mesh)
        closed = mesh.mean_stiffness()
        if abs(wave - closed) > 1e-3 * closed:
            problems.append("mean stiffness of the wave %.9g, closed form %.9g" % (wave, closed))
    return problems


if __name__ == "__main__":
    sys.exit(ref.main())
