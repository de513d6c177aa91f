// Computes a run on a worker thread while a modal progress dialog shows how far it has got and
// offers to cancel it. The user interface keeps repainting in the meantime.
#pragma once

#include "model/gear_pair_case.h"
#include "sim/integrate_response.h"
#include "sim/periodic_stepper.h"
#include "sim/run_histories.h"

class QWidget;

namespace kinevar {

struct RunOutcome {
    SolverReport report;
    RunHistories histories;  // filled when report.status is Completed
    bool cancelled = false;  // the user pressed "Annuler", even if the run completed meanwhile
};

// `derivedCase` has been through deriveParameters and validateCase; the fast step needs the
// periodic mesh model. Returns once the worker has finished; the progress dialog is then closed.
RunOutcome runWithProgress(QWidget* parent, const GearPairCase& derivedCase,
                           StepMethod method = StepMethod::Dense);

}  // namespace kinevar
