// kinevar.run and kinevar.Run: one run of a case, its histories as numpy arrays over the run's own
// storage, its figures, summary and files.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>

#include "api/kinevar_case.h"
#include "api/kinevar_files.h"
#include "api/kinevar_run.h"
#include "bindings.h"
#include "report/result_reader.h"

namespace py = pybind11;

namespace kinevar::python {
namespace {

// The model and histories are shared so that numpy views and lazily built results can each keep
// them alive independently of this Run.
struct PyRun {
    std::shared_ptr<const DerivedModel> model;
    std::shared_ptr<const RunHistories> histories;
    std::vector<std::string> notes;       // what the derivation changed in the inputs
    std::vector<std::string> warnings;    // the case's warnings and the run's
    std::shared_ptr<RunResults> results;  // taken from the histories when first asked for

    // Not const: the first call builds the results from the model and histories and later calls
    // reuse them, which is why the deflection, figures and figures_text properties take a
    // non-const Run.
    const RunResults& resultsOf() {
        if (!results) results = std::make_shared<RunResults>(resultsFromRun(*model, *histories));
        return *results;
    }
};

// A read-only array over memory that `owner` keeps alive: no copy of the histories.
template <typename Owner>
py::array readOnlyView(const std::shared_ptr<Owner>& owner, const double* data,
                       std::vector<py::ssize_t> shape, std::vector<py::ssize_t> strides) {
    // The same ownership scheme as the mesh tables: the capsule owns a heap copy of `owner`'s
    // shared pointer and deletes it when numpy drops the array.
    auto* kept = new std::shared_ptr<Owner>(owner);
    py::capsule base(kept, [](void* p) { delete static_cast<std::shared_ptr<Owner>*>(p); });
    // Strides are in bytes and given explicitly, so the view can be column-major over the store.
    py::array view(py::dtype::of<double>(), std::move(shape), std::move(strides), data, base);
    view.attr("flags").attr("writeable") = false;
    return view;
}

// Rows of a history (time by degree of freedom) over its row-major store by degree of freedom.
py::array historyView(const PyRun& run, const double* data, int rows) {
    // Each degree of freedom is a contiguous block of stepCount doubles, so a row step is one
    // double and a column step is stepCount doubles: with stepCount 1000, element (t, j) is data[t
    // + 1000·j]. The column stride stays stepCount even when `rows` is stepCount - 1, so
    // velocities and accelerations use only the first stepCount - 1 values of each block.
    const RunHistories& h = *run.histories;
    const auto column = py::ssize_t(sizeof(double));
    return readOnlyView(run.histories, data, {rows, h.n},
                        {column, column * py::ssize_t(h.stepCount)});
}

py::array copied(const std::vector<double>& values) {
    // No base handle is passed, so pybind11 copies the values into a new array and the vector may
    // be destroyed afterwards.
    return py::array(py::dtype::of<double>(), {py::ssize_t(values.size())}, {}, values.data());
}

py::object optional(const std::optional<double>& value) {
    // An absent figure becomes None rather than NaN or zero.
    return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// An absent window gives an empty dict, not None, so callers can always index the result as a
// dict.
py::dict windowFigures(const std::optional<WindowFigures>& figures) {
    py::dict d;
    if (!figures) return d;
    d["start_s"] = figures->startTime;
    d["end_s"] = figures->endTime;
    d["force_max_N"] = figures->maxForce;
    d["force_min_N"] = figures->minForce;
    d["force_mean_N"] = figures->meanForce;
    d["kv"] = optional(figures->dynamicFactor);
    d["deflection_pp_m"] = optional(figures->deflectionPeakToPeak);
    return d;
}

// 'kv' repeats the whole-run dynamic factor at the top level, None when there is no whole-run
// window.
py::dict figuresOf(const KeyFigures& k) {
    py::dict d;
    d["kv"] = k.wholeRun ? optional(k.wholeRun->dynamicFactor) : py::none();
    d["whole_run"] = windowFigures(k.wholeRun);
    d["last_turn"] = windowFigures(k.lastTurn);
    d["static_force_N"] = optional(k.staticForce);
    d["input_speed_rpm"] = optional(k.inputSpeedRpm);
    d["mesh_frequency_Hz"] = optional(k.meshFrequencyHz);
    d["natural_frequency_Hz"] = optional(k.naturalFrequencyHz);
    // 'no_steady_reason' appears only when there is no steady window; a steady window carries the
    // force spectrum as two copied arrays of equal use, orders and amplitudes.
    if (k.steady) {
        py::dict s = windowFigures(k.steady->figures);
        s["mesh_periods"] = k.steady->window.meshPeriods;
        s["separated_fraction"] = k.steady->separatedFraction;
        s["back_flank_fraction"] = k.steady->backFlankFraction;
        s["force_orders"] = copied(k.steady->forceSpectrum.order);
        s["force_amplitudes_N"] = copied(k.steady->forceSpectrum.amplitude);
        d["steady"] = s;
    } else {
        d["steady"] = py::none();
        d["no_steady_reason"] = k.noSteadyReason;
    }
    return d;
}

void warn(const std::string& message) {
    // Stack level 2 as elsewhere; a filter that turns warnings into errors makes this throw.
    if (PyErr_WarnEx(PyExc_UserWarning, message.c_str(), 2) != 0) throw py::error_already_set();
}

// Order: unread-setting warnings, derivation notes, case problems (warnings kept, errors joined
// into one InputError), the fast-step check, the run, then the warnings issued; nothing is warned
// about for a refused or failed run.
PyRun runOf(const PyCase& c, bool fast, const py::object& progress) {
    PyRun run;
    run.warnings = unreadSettingWarnings(c.source, c.inputs.meshModel);
    Derivation derivation = derive(c.inputs);
    for (const InputChange& change : derivation.changes) run.notes.push_back(change.message);
    auto model = std::make_shared<const DerivedModel>(std::move(derivation.model));
    std::string refused;
    for (const CaseProblem& problem : runCaseProblems(*model)) {
        if (problem.severity == Severity::Warning)
            run.warnings.push_back(problem.message);
        else
            refused += (refused.empty() ? "" : "\n") + problem.message;
    }
    if (!refused.empty()) throwInputError(refused);
    const StepMethod method = fast ? StepMethod::Fast : StepMethod::Dense;
    // A non-empty refusal means the model does not accept the chosen step method; it is reported
    // as refused input.
    if (const std::string refusal = fastStepRefusal(*model, method); !refusal.empty())
        throwInputError(refusal);

    // The run goes on without the GIL; every few hundred steps it takes it back to hear Ctrl-C
    // and to report progress.
    std::optional<py::error_already_set> stopped;
    // Called from inside runCase while the GIL is released, so it takes the GIL back before
    // touching Python; returning false stops the run.
    const ProgressFn onProgress = [&](int done, int total) {
        py::gil_scoped_acquire gil;
        if (PyErr_CheckSignals() != 0) {
            // A default-constructed error_already_set takes the pending exception, which the
            // signal check has just raised, usually KeyboardInterrupt.
            stopped.emplace();
            return false;
        }
        // Guards the division below: with total 0 there is no fraction to report.
        if (progress.is_none() || total <= 0) return true;
        try {
            progress(double(done) / double(total));
        } catch (py::error_already_set& error) {
            // The callback's exception is kept and not thrown through runCase; it is raised again
            // once the run has returned and the GIL is held.
            stopped.emplace(std::move(error));
            return false;
        }
        return true;
    };
    RunOutcome outcome;
    {
        py::gil_scoped_release released;
        outcome = runCase(*model, method, onProgress);
    }
    // A stop wins over any failure the run reported, so Ctrl-C or a failing callback reaches the
    // caller as its own exception.
    if (stopped) throw std::move(*stopped);
    if (!outcome.histories) {
        // No histories means the run could not be completed; runCase's message becomes the
        // RunError text.
        throwRunError(outcome.failure);
    }
    if (!outcome.warning.empty()) run.warnings.push_back(outcome.warning);
    // The final 1.0 is reported only for a run that completed, after the run's own warning was
    // gathered.
    if (!progress.is_none()) progress(1.0);
    // Warnings are issued last, so a filter that raises on them stops here and no Run is returned.
    for (const std::string& warning : run.warnings) warn(warning);
    run.model = std::move(model);
    run.histories = std::make_shared<const RunHistories>(std::move(*outcome.histories));
    return run;
}

}  // namespace

void bindRun(py::module_& m) {
    py::class_<PyRun>(m, "Run", R"(A completed run: its histories, figures, summary and files.

The arrays are read-only views of the run's own storage (no copy): one row per stored time, one
column per degree of freedom, in SI units (rad, m and their rates). Row 0 of the displacements is
the state before t = 0; velocities, accelerations and the force have one row less than the
displacements, as the files do.)")
        .def_property_readonly(
            "time",
            [](const PyRun& r) {
                // Accumulated, as the files write it.
                std::vector<double> t(std::size_t(r.histories->stepCount));
                // Times are built by repeated addition, not by index times dt, so they carry the
                // same rounding as times accumulated step by step.
                double now = 0.0;
                for (double& value : t) {
                    value = now;
                    now = now + r.histories->dt;
                }
                return copied(t);
            },
            "Times of the displacement rows [s], from 0 by the time step.")
        .def_property_readonly(
            "displacement",
            [](const PyRun& r) {
                // Displacements have stepCount rows; the row before t = 0 is row 0.
                return historyView(r, r.histories->displacement.get(), r.histories->stepCount);
            },
            "Displacements, (rows, 8): pinion, wheel, motor, load rotations [rad], then X and Y "
            "of the pinion and of the wheel [m].")
        .def_property_readonly(
            "velocity",
            [](const PyRun& r) {
                return historyView(r, r.histories->velocity.get(), r.histories->stepCount - 1);
            },
            "Velocities, (rows - 1, 8) [rad/s, m/s].")
        .def_property_readonly(
            "acceleration",
            [](const PyRun& r) {
                return historyView(r, r.histories->acceleration.get(), r.histories->stepCount - 1);
            },
            "Accelerations, (rows - 1, 8) [rad/s², m/s²].")
        .def_property_readonly(
            "force",
            [](const PyRun& r) {
                // A one-dimensional contiguous view: one force per acceleration row, stepCount - 1
                // in all.
                return readOnlyView(r.histories, r.histories->contactForce.get(),
                                    {r.histories->stepCount - 1}, {py::ssize_t(sizeof(double))});
            },
            "Dynamic tooth contact force at each acceleration row [N]; row 0 is the start-up.")
        .def_property_readonly(
            "deflection",
            [](PyRun& r) {
                const RunResults& results = r.resultsOf();
                // Without base radii the deflection cannot be projected onto the line of action,
                // and an empty array is returned rather than None.
                const std::optional<BaseRadii> radii = meshBaseRadii(results, r.model.get());
                return radii ? copied(meshDeflection(results, *radii)) : copied({});
            },
            "Mesh deflection along the line of action at each displacement row [m] (the dynamic "
            "transmission error; positive when the working flanks are pressed together).")
        .def_property_readonly(
            "time_step", [](const PyRun& r) { return r.histories->dt; }, "[s]")
        .def_property_readonly(
            "figures", [](PyRun& r) { return figuresOf(runFigures(*r.model, r.resultsOf())); },
            "The key figures: 'kv' (largest force over the static force, whole run), the same "
            "over 'whole_run', 'last_turn' and the 'steady' window (None with "
            "'no_steady_reason' when there is none), the static force and the frequencies.")
        .def_property_readonly(
            "figures_text", [](PyRun& r) { return figuresText(*r.model, r.resultsOf()); },
            "The key figures as BASE_chiffres.txt holds them.")
        .def_property_readonly(
            "summary", [](const PyRun& r) { return summaryText(*r.model); },
            "The summary of the operating geometry, as BASE_sommaire.txt.")
        .def_property_readonly(
            "derived",
            [](const PyRun& r) {
                // derivedJson's text is parsed by Python's json module, so Python receives nested
                // dicts and lists rather than a string.
                return py::module_::import("json").attr("loads")(derivedJson(*r.model));
            },
            "The normalised inputs and derived quantities the run used.")
        .def_readonly("notes", &PyRun::notes, "What the derivation changed in the inputs.")
        .def_readonly("warnings", &PyRun::warnings,
                      "The warnings of the case and the run (also issued as UserWarning).")
        .def(
            "save",
            [](const PyRun& r, const std::string& base, bool figures) {
                // The list below is built from the file names alone; if the write fails,
                // saveUnderBase raises OSError and no list is returned.
                saveUnderBase(base, [&] { saveRun(*r.model, *r.histories, base, figures); });
                std::vector<std::string> written;
                for (const std::string& name : resultFileNames(base)) written.push_back(name);
                written.push_back(runCaseFileName(base));
                if (figures) written.push_back(figuresFileName(base));
                return written;
            },
            py::arg("base"), py::arg("figures") = false,
            "Writes BASE_dep.txt, _vit.txt, _acc.txt, _sommaire.txt and BASE_cas.toml (with "
            "figures, BASE_chiffres.txt) byte for byte as `kinevar-cli run -o BASE` does, all "
            "or none; returns the names written. Raises OSError naming the file that failed.");

    // `progress` may be None; otherwise it is called with fractions from 0 to 1.
    m.def("_run", &runOf, py::arg("case"), py::arg("fast"), py::arg("progress"));
}

}  // namespace kinevar::python
