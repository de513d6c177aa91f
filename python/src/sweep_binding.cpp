// kinevar.sweep's engine: a sweep planned from the command line's settings, run on worker threads
// while this thread listens for Ctrl-C and reports progress, and its two files.
#include <pybind11/functional.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "api/kinevar_files.h"
#include "api/kinevar_sweep.h"
#include "bindings.h"

namespace py = pybind11;

namespace kinevar::python {
namespace {

// The plan is shared and read-only; the result is kept by value and filled by the worker thread
// before this sweep is returned.
struct PySweep {
    std::shared_ptr<const PlannedSweep> planned;
    SweepResult result;
    std::vector<std::string> notes;
    std::vector<std::string> warnings;
};

// How often the waiting thread looks for Ctrl-C and reports progress while the workers run.
constexpr auto kListenEvery = std::chrono::milliseconds(50);

PySweep sweepOf(const PyCase& c, const std::map<std::string, std::string>& given, bool linear,
                bool dense, bool noRefine, const py::object& progress) {
    PySweep sweep;
    TypedSweepRequest request{c.source, given, linear, dense, noRefine};
    // Planning reports through these callbacks; warnings and notes are collected in the order
    // planning emits them.
    const SweepMessages messages{[&sweep](const std::string& m) { sweep.warnings.push_back(m); },
                                 [&sweep](const std::string& m) { sweep.notes.push_back(m); }};
    try {
        sweep.planned = std::make_shared<const PlannedSweep>(
            planSweep(request, messages, machineWorkerCount()));
    } catch (const SweepRefused& refused) {
        // A refused plan becomes InputError carrying the planner's message.
        throwInputError(refused.what());
    }
    // Planning warnings are issued before any point runs, so a filter that raises on them stops
    // the sweep before work starts.
    for (const std::string& warning : sweep.warnings)
        if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 2) != 0) throw py::error_already_set();

    const SweepPlan& plan = sweep.planned->plan;
    const int total = sweepPointCount(plan);
    // State shared with the worker thread: `cancel` and `done` are atomic, `finished` is read and
    // written under `mutex`, and `failure` is written before `finished` and read only after join.
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    std::exception_ptr failure;
    std::optional<py::error_already_set> stopped;
    bool interrupted = false;

    SweepControl control;
    control.cancel = &cancel;
    // Points may finish on several worker threads at once, hence the atomic counter.
    control.pointDone = [&done](const PointEvent&) { done.fetch_add(1); };
    {
        // The GIL stays released for the whole block, so the worker thread never needs it; this
        // thread takes it back only between waits.
        py::gil_scoped_release released;
        std::thread worker([&] {
            try {
                sweep.result = runSweepInParallel(plan, sweep.planned->jobs, control);
            } catch (...) {
                // An exception leaving a std::thread would end the process, so it is captured here
                // and raised again on this thread after join.
                failure = std::current_exception();
            }
            // `finished` is set under the lock before the notify, so the wait's predicate cannot
            // miss it.
            std::lock_guard lock(mutex);
            finished = true;
            finishedSignal.notify_one();
        });
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // True as soon as the workers are done; otherwise the wait times out after
                // kListenEvery and the loop checks signals and reports progress.
                if (finishedSignal.wait_for(lock, kListenEvery, [&] { return finished; })) break;
            }
            py::gil_scoped_acquire gil;
            // Once stopped or interrupted, the loop only waits for the workers to end, without
            // checking signals or reporting progress again.
            if (stopped || interrupted) continue;
            if (PyErr_CheckSignals() != 0) {
                py::error_already_set error;
                // KeyboardInterrupt is not raised: the sweep returns the points that finished,
                // marked cancelled; any other error is kept and raised after join.
                if (error.matches(PyExc_KeyboardInterrupt))
                    interrupted = true;  // the sweep keeps what finished, as the command line
                else
                    stopped.emplace(std::move(error));
                // Asks runSweepInParallel to stop, through the pointer set in `control`.
                cancel = true;
                continue;
            }
            if (progress.is_none() || total <= 0) continue;
            try {
                // The fraction of points done so far: 12 of 48 gives 0.25.
                progress(double(done.load()) / double(total));
            } catch (py::error_already_set& error) {
                if (error.matches(PyExc_KeyboardInterrupt))
                    interrupted = true;
                else
                    stopped.emplace(std::move(error));
                cancel = true;
            }
        }
        // Joined before leaving the block, since the worker refers to locals of this function.
        worker.join();
    }
    // A worker failure is raised first, then a kept Python error; both leave the partial result
    // unreturned.
    if (failure) std::rethrow_exception(failure);
    if (stopped) throw std::move(*stopped);
    // An interrupted sweep reports cancelled even when the sweep function did not mark it so.
    if (interrupted) sweep.result.cancelled = true;
    if (!progress.is_none() && !sweep.result.cancelled) {
        // Every point finished: a Ctrl-C now returns them all.
        try {
            progress(1.0);
        } catch (py::error_already_set& error) {
            // A KeyboardInterrupt during the final report is ignored, since every point has
            // finished; other errors propagate.
            if (!error.matches(PyExc_KeyboardInterrupt)) throw;
        }
    }
    return sweep;
}

// The same writer as the files, so csv_text matches the CSV file save writes.
std::string csvText(const PySweep& s) {
    std::ostringstream out;
    writeSweepCsv(out, s.planned->plan, s.result);
    return out.str();
}

std::string jsonText(const PySweep& s) {
    std::ostringstream out;
    writeSweepJson(out, s.planned->plan, s.result);
    return out.str();
}

}  // namespace

void bindSweep(py::module_& m) {
    py::class_<PySweep>(m, "_Sweep")
        .def_property_readonly("csv_text", &csvText)
        .def_property_readonly("json_text", &jsonText)
        .def_property_readonly("cancelled", [](const PySweep& s) { return s.result.cancelled; })
        .def_property_readonly("point_count",
                               [](const PySweep& s) { return sweepPointCount(s.planned->plan); })
        .def_property_readonly("finished_count",
                               [](const PySweep& s) { return finishedPointCount(s.result); })
        .def_property_readonly("planned_text",
                               [](const PySweep& s) { return plannedPointsText(s.planned->plan); })
        .def_property_readonly("jobs", [](const PySweep& s) { return s.planned->jobs; })
        .def_readonly("notes", &PySweep::notes)
        .def_readonly("warnings", &PySweep::warnings)
        .def(
            "save",
            [](const PySweep& s, const std::string& base) {
                // Both files are written under the base; the two names are returned only once the
                // write has succeeded.
                saveUnderBase(base, [&] { writeSweepFiles(base, s.planned->plan, s.result); });
                return std::vector<std::string>{sweepCsvPath(base), sweepJsonPath(base)};
            },
            py::arg("base"));

    m.def("_sweep", &sweepOf, py::arg("case"), py::arg("given"), py::arg("linear"),
          py::arg("dense"), py::arg("no_refine"), py::arg("progress"));
}

}  // namespace kinevar::python
