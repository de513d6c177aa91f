// Computes on a worker thread while a modal progress dialog shows how far it has got and offers
// to cancel. The user interface keeps repainting in the meantime.
#pragma once

#include <QString>
#include <functional>

#include "api/kinevar_run.h"

class QWidget;

namespace kinevar {

// Runs `work` on a worker thread behind a progress dialog showing `label`, modal to `parent`'s
// window. `work` reports through the ProgressFn it is given, which returns false once the user
// has cancelled, and must touch no Qt object. Returns once the worker has finished, true when the
// user cancelled (even if the work completed meanwhile).
bool computeWithProgress(QWidget* parent, const QString& label,
                         const std::function<void(const ProgressFn&)>& work);

// For the tests of the windows, never set by the program: while held, each worker started
// waits at its first progress report until releaseHeldWorker() lets one go or the user cancels,
// so that a test answers the progress dialog of a run that is known to be unfinished, however
// busy the machine. Releasing the hold lets every waiting worker go.
void holdWorkersAtFirstReport(bool hold);
void releaseHeldWorker();

struct WindowRun {
    RunOutcome outcome;      // histories when the run completed; else why it did not
    bool cancelled = false;  // the user pressed "Annuler", even if the run completed meanwhile
};

// `model`'s case has passed validateCase; the fast step needs a phase-based mesh law. Returns once
// the worker has finished; the progress dialog is then closed.
WindowRun runWithProgress(QWidget* parent, const DerivedModel& model,
                          StepMethod method = StepMethod::Dense);

}  // namespace kinevar
