"""Kinevar's gear-pair simulator for scripts and notebooks.

One spur-gear pair on two flexible shafts (8 degrees of freedom): a case by the names of
``kinevar-cli defaults``, a run with its histories as numpy arrays, a speed sweep of the dynamic
factor K_v, the modes and the quasi-static mesh of the teeth, with the command line's checks, messages and files byte for byte::

    import kinevar, numpy as np
    case = kinevar.Case.defaults()
    case["inputSpeedRpm"] = 3000
    case["meshModel"] = "periodic"
    r = kinevar.run(case, fast=True)
    r.save("out/essai")
    s = kinevar.sweep(case, speeds=np.geomspace(300, 10000, 100), refine=False)
    s.save("out/balayage")
    m = kinevar.mesh(case, torques=[50, 100])
    m.torques[1]["ste_pp_um"], m.ste[1]

Long work runs without the GIL, reports progress through ``progress(fraction)`` and stops on
Ctrl-C: a run raises KeyboardInterrupt, a sweep returns what finished (``cancelled`` is True).
"""

import csv as _csv
import io as _io
import json as _json
import numbers as _numbers

import numpy as _np

from ._kinevar import Case, InputError, Run, RunError, __version__
from ._kinevar import _default_mesh_torques, _mesh, _modes_json, _run, _sweep

__all__ = [
    "Case", "InputError", "RunError", "Run", "Sweep", "Modes", "Mesh", "run", "sweep", "modes", "mesh",
]


def _check_case(case):
    if not isinstance(case, Case):
        raise TypeError(f"case : un kinevar.Case est attendu, pas {type(case).__name__}.")


def _check_progress(progress):
    if progress is not None and not callable(progress):
        raise TypeError(
            f"progress : une fonction progress(fraction) est attendue, pas {type(progress).__name__}."
        )


def run(case, fast=False, progress=None):
    """Runs the case from rest, as ``kinevar-cli run`` does, and returns a :class:`Run`.

    fast: the periodic model's structure-aware step (the same scheme to about 1e-8, not bit for
    bit); the classic model refuses it. progress: called with the fraction done (0 to 1).
    Raises InputError for a case the command line refuses (its messages), RunError when the run
    cannot be completed, KeyboardInterrupt on Ctrl-C. Warnings go through ``warnings``.
    """
    _check_case(case)
    if not isinstance(fast, bool):
        raise TypeError(f"fast : True ou False est attendu, pas {type(fast).__name__}.")
    _check_progress(progress)
    return _run(case, fast, progress)


def _number_text(name, value):
    if isinstance(value, bool) or not isinstance(value, _numbers.Real):
        raise TypeError(f"{name} : un nombre est attendu, pas {type(value).__name__}.")
    if isinstance(value, _numbers.Integral):
        return str(int(value))
    return repr(float(value))


def _real(name, value):
    if isinstance(value, bool) or not isinstance(value, _numbers.Real):
        raise TypeError(f"{name} : un nombre est attendu, pas {type(value).__name__}.")
    return float(value)


def _choice_text(name, value):
    if not isinstance(value, str):
        raise TypeError(f"{name} : un texte est attendu, pas {type(value).__name__}.")
    return value


def _flag(name, value):
    if not isinstance(value, bool):
        raise TypeError(f"{name} : True ou False est attendu, pas {type(value).__name__}.")
    return value


def _vary_text(vary):
    """'key=v1,v2' as --vary takes it, from that text, a (key, values) pair or {key: values}."""
    if isinstance(vary, str):
        return vary
    if isinstance(vary, dict) and len(vary) == 1:
        vary = next(iter(vary.items()))
    if isinstance(vary, tuple) and len(vary) == 2 and isinstance(vary[0], str):
        key, values = vary
        if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
            raise TypeError("vary : une suite de valeurs est attendue.")
        texts = []
        for value in values:
            texts.append(value if isinstance(value, str) else _number_text("vary", value))
        return key + "=" + ",".join(texts)
    raise TypeError(
        "vary : 'nom=v1,v2', (nom, [v1, v2]) ou {nom: [v1, v2]} est attendu, pas "
        f"{type(vary).__name__}."
    )


def _grid_of(speeds):
    """from, to, count and linear of a geometric or even grid of speeds [rev/min]."""
    if isinstance(speeds, (str, bytes)):
        raise TypeError("speeds : une suite de vitesses est attendue, pas un texte.")
    try:
        values = _np.asarray(speeds, dtype=float)
    except (TypeError, ValueError) as error:
        raise TypeError(f"speeds : une suite de vitesses est attendue ({error}).") from None
    if values.ndim != 1 or values.size < 1:
        raise InputError("speeds : une suite d'au moins une vitesse est attendue.")
    first, last, count = float(values[0]), float(values[-1]), int(values.size)
    if count == 1 or not _np.all(_np.isfinite(values)):
        return first, last, count, False
    if first > 0 and last > 0 and _np.allclose(values, _np.geomspace(first, last, count), rtol=1e-9, atol=0):
        return first, last, count, False
    if _np.allclose(values, _np.linspace(first, last, count), rtol=1e-9, atol=0):
        return first, last, count, True
    raise InputError(
        "speeds : le balayage prend une grille de vitesses en progression géométrique "
        "(numpy.geomspace) ou également espacées (numpy.linspace), du premier au dernier point ; "
        "celle-ci n'est ni l'une ni l'autre."
    )


def sweep(
    case,
    speeds=None,
    *,
    direction=None,
    start=None,
    steps_per_mesh=None,
    tolerance=None,
    dense=False,
    refine=True,
    vary=None,
    jobs=None,
    progress=None,
):
    """The speed sweep of the case, as ``kinevar-cli sweep`` runs it, and returns a :class:`Sweep`.

    speeds: the grid [rev/min], geometric (numpy.geomspace) or even (numpy.linspace) from its
    first to its last speed; by default 100 speeds from 300 to 10000, geometric. The keywords
    mirror the command line's options: direction ('up', 'down', 'both'), start ('continuation',
    'static'), steps_per_mesh, tolerance, dense (the exact step), refine (False: --no-refine),
    vary ('key=v1,v2', (key, values) or {key: values}: one curve per value) and jobs (worker
    threads, every core by default). A setting left at None takes the case file's [sweep] table,
    then the command line's default.

    The case runs the periodic mesh model unless its file or a setting names one, with the load
    torque that balances the motor torque. Raises InputError with the command line's messages;
    on Ctrl-C returns the points that finished, with ``cancelled`` True.
    """
    _check_case(case)
    _check_progress(progress)
    given = {}
    linear = False
    if speeds is not None:
        first, last, count, linear = _grid_of(speeds)
        given["from"] = repr(first)
        given["to"] = repr(last)
        given["count"] = str(count)
    for key, value in (("direction", direction), ("start", start)):
        if value is not None:
            given[key] = _choice_text(key, value)
    for key, value in (("steps_per_mesh", steps_per_mesh), ("tolerance", tolerance), ("jobs", jobs)):
        if value is not None:
            given[key] = _number_text(key, value)
    if vary is not None:
        given["vary"] = _vary_text(vary)
    dense = _flag("dense", dense)
    refine = _flag("refine", refine)
    return Sweep(_sweep(case, given, linear, dense, not refine, progress))


# The columns of BASE_sweep.csv that hold text: the curve's label (the varied value as typed) and
# the direction.
_TEXT_COLUMNS = ("curve", "direction")


class Sweep:
    """A speed sweep: its table, peaks and jumps, and its two files.

    ``table`` holds the columns of BASE_sweep.csv by name (numbers as float arrays; 'curve', the
    varied value as typed, and 'direction' as arrays of str); ``summary`` is BASE_sweep.json as a dict; ``peaks`` and ``jumps`` list every
    curve's, each with its curve's label under 'curve' ('' without vary).
    """

    def __init__(self, engine):
        self._engine = engine
        self._summary = None
        self._table = None

    @property
    def cancelled(self):
        """True when the sweep was stopped (Ctrl-C): it holds the points that finished."""
        return self._engine.cancelled

    @property
    def point_count(self):
        """Points planned (speeds x directions x curves, the refinement's included)."""
        return self._engine.point_count

    @property
    def finished_count(self):
        """Points run, computed or failed."""
        return self._engine.finished_count

    @property
    def notes(self):
        """What planning said: the derivation's changes and each curve's balanced load torque."""
        return list(self._engine.notes)

    @property
    def warnings(self):
        """The case's warnings (also issued through ``warnings``)."""
        return list(self._engine.warnings)

    @property
    def csv_text(self):
        """BASE_sweep.csv as text."""
        return self._engine.csv_text

    @property
    def json_text(self):
        """BASE_sweep.json as text."""
        return self._engine.json_text

    @property
    def summary(self):
        """BASE_sweep.json as a dict: settings, case, and per curve its modes, peaks and jumps."""
        if self._summary is None:
            self._summary = _json.loads(self.json_text)
        return self._summary

    @property
    def table(self):
        """The CSV's columns by name, as numpy arrays."""
        if self._table is None:
            rows = list(_csv.reader(_io.StringIO(self.csv_text)))
            header, body = rows[0], rows[1:]
            columns = {}
            for i, name in enumerate(header):
                cells = [row[i] for row in body]
                if name in _TEXT_COLUMNS:
                    columns[name] = _np.array(cells, dtype=str)
                else:
                    columns[name] = _np.array([float(cell) for cell in cells], dtype=float)
            self._table = columns
        return self._table

    def _per_curve(self, key):
        found = []
        for curve in self.summary["curves"]:
            for entry in curve.get(key, []):
                found.append({"curve": curve["curve"], **entry})
        return found

    @property
    def peaks(self):
        """The peaks of K_v of every curve and direction (speed, K_v, width), as the JSON lists
        them."""
        return self._per_curve("peaks")

    @property
    def jumps(self):
        """Where up and down differ, per curve."""
        return self._per_curve("jumps")

    def save(self, base):
        """Writes BASE_sweep.csv and BASE_sweep.json, both or neither, byte for byte as
        ``kinevar-cli sweep -o BASE``; returns their names. Raises OSError naming the file."""
        if not isinstance(base, str):
            raise TypeError(f"base : un texte est attendu, pas {type(base).__name__}.")
        return self._engine.save(base)

    def __repr__(self):
        state = ", interrompu" if self.cancelled else ""
        return f"<kinevar.Sweep {self.finished_count}/{self.point_count} points{state}>"


class Modes:
    """The modes of a case, as ``kinevar-cli modes --json``.

    ``frequencies`` [Hz] and ``energy_shares`` (mesh, shafts) of the undamped modes at the mean
    mesh stiffness; ``damping_ratios`` and ``damped_frequencies`` [Hz] of the damped modes;
    ``crossings`` with the mesh orders (speed, critical or not); ``report`` the whole JSON.
    """

    def __init__(self, report):
        self.report = report
        mean = [m for m in report["modes"] if m["stiffness"] == "mean"]
        damped = [m for m in report["modes"] if m["stiffness"] == "damped"]
        self.frequencies = _np.array([m["frequency_hz"] for m in mean], dtype=float)
        self.natures = [m["nature"] for m in mean]
        self.energy_shares = [m["energy_shares"] for m in mean]
        self.damped_frequencies = _np.array([m["frequency_hz"] for m in damped], dtype=float)
        self.damping_ratios = _np.array(
            [_np.nan if m["damping_ratio"] is None else m["damping_ratio"] for m in damped],
            dtype=float,
        )
        self.crossings = report["crossings"]
        self.mesh_mode = report["mesh_mode"]

    def __repr__(self):
        return f"<kinevar.Modes {len(self.frequencies)} modes, {len(self.crossings)} crossings>"


def modes(case):
    """The modes of the case and their crossings with the mesh orders (:class:`Modes`).

    Raises InputError for a case the command line refuses, RunError when the eigenproblem has no
    solution.
    """
    _check_case(case)
    return Modes(_json.loads(_modes_json(case)))


class Mesh:
    """The quasi-static mesh of a case after its tooth geometry, as ``kinevar-cli mesh``.

    ``report`` is the command's JSON (``--json``) as a dict; ``path``, ``tvms``, ``iso`` and
    ``torques`` are its parts: the path of contact (xiA_mm, xiE_mm, basePitch_mm, contactRatio,
    the roll angles at the single-contact points), the unloaded mesh stiffness over a period
    (max_N_per_m, min_N_per_m, mean_N_per_m), ISO 6336-1's c'_th, c' and c_gamma_alpha
    [N/(mm um)] at the case's motor torque, and for each torque its static transmission error
    (ste_mean_um, ste_pp_um, ste_pp_urad, ste_harmonics_um of mesh orders 1 to 5), its largest
    load share of one pair (max_load_share) and the tip relief that would flatten it
    (suggested_relief_um). ``text`` is the report as the command prints it.

    The table of a mesh period, read-only numpy arrays in the units of BASE_mesh.csv, whose
    columns they hold unrounded: ``phase`` [rad] (n phases), ``position`` [mm along the line of
    action] and ``pair_stiffness`` [N/m], (n, pairs), NaN where that pair is out of contact;
    ``tvms`` [N/m], (n,); ``ste`` [um], (torques, n); ``load_share`` [-], (torques, n, pairs).
    """

    def __init__(self, engine):
        self._engine = engine
        self.report = _json.loads(engine.json_text)
        self.path = {
            key: self.report[key]
            for key in ("xiA_mm", "xiE_mm", "basePitch_mm", "contactRatio",
                        "lowestSingleRoll_rad", "highestSingleRoll_rad")
        }
        self.pair_at_pitch = self.report["pairAtPitch_N_per_m"]
        self.tvms_levels = self.report["tvms"]
        self.iso = self.report["iso"]
        self.torques = self.report["torques"]

    @property
    def text(self):
        """The report as ``kinevar-cli mesh`` prints it."""
        return self._engine.text

    @property
    def csv_text(self):
        """BASE_mesh.csv as text."""
        return self._engine.csv_text

    @property
    def notes(self):
        """What the derivation changed in the inputs."""
        return list(self._engine.notes)

    @property
    def warnings(self):
        """The case's and the teeth's warnings (also issued through ``warnings``)."""
        return list(self._engine.warnings)

    @property
    def phase(self):
        """Phases of the mesh period [rad], from 0 by a period / n."""
        return self._engine.phase

    @property
    def position(self):
        """Each pair's point of contact along the line of action [mm], (n, pairs); NaN out of
        contact."""
        return self._engine.position

    @property
    def pair_stiffness(self):
        """Each pair's stiffness [N/m], (n, pairs); NaN out of contact."""
        return self._engine.pair_stiffness

    @property
    def tvms(self):
        """The unloaded mesh stiffness, every pair in contact pressed [N/m], (n,)."""
        return self._engine.tvms

    @property
    def ste(self):
        """The static transmission error along the line of action [um], (torques, n)."""
        return self._engine.ste

    @property
    def load_share(self):
        """Each pair's share of the load [-], (torques, n, pairs)."""
        return self._engine.load_share

    def save(self, base):
        """Writes BASE_mesh.csv, byte for byte as ``kinevar-cli mesh -o BASE``, whole or not at
        all; returns its name. Raises OSError naming the file."""
        if not isinstance(base, str):
            raise TypeError(f"base : un texte est attendu, pas {type(base).__name__}.")
        return self._engine.save(base)

    def __repr__(self):
        return (f"<kinevar.Mesh ε = {self.path['contactRatio']:.4f}, "
                f"{len(self.torques)} couples>")


def mesh(case, torques=None):
    """The quasi-static mesh of the case after its tooth geometry, as ``kinevar-cli mesh``, as a
    :class:`Mesh`.

    torques: in percent of the case's motor torque, as ``--torques`` (by default 25, 50, 100 and
    150). The teeth are checked as the tooth-geometry model checks them, whatever mesh model the
    case runs with. Raises InputError with the command line's messages.
    """
    _check_case(case)
    if torques is None:
        percents = _default_mesh_torques()
    else:
        if isinstance(torques, (str, bytes)) or not hasattr(torques, "__iter__"):
            raise TypeError(
                f"torques : une suite de pourcentages est attendue, pas {type(torques).__name__}."
            )
        percents = [_real("torques", value) for value in torques]
        if not percents:
            raise InputError("torques : au moins un couple est attendu.")
    return Mesh(_mesh(case, percents))
