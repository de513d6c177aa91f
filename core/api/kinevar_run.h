// A run of a derived case, as every front end takes it: the run with its histories (progress and
// cancelling through a callback), what to say when it could not be completed, its summary and key
// figures, and its files: BASE_dep.txt, _vit.txt, _acc.txt and _sommaire.txt with the case
// (BASE_cas.toml) and, on request, the key figures (BASE_chiffres.txt), all published together.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "mesh/derived_model.h"
#include "report/key_figures.h"
#include "report/result_reader.h"
#include "sim/integrate_response.h"  // ProgressFn, SolverReport, SolverStatus
#include "sim/run_histories.h"
#include "sim/step_values.h"  // StepMethod

namespace kinevar {

// Why the fast step is refused for a model whose law is not phase-based (French, UTF-8); "" when
// it applies.
std::string fastStepRefusal(const DerivedModel& model, StepMethod method);

struct RunOutcome {
    std::optional<RunHistories> histories;  // none when the run was not completed
    SolverReport report;
    std::string failure;  // why it was not completed (French); "" when cancelled or completed
    std::string warning;  // back-flank contact during a completed run; "" when none
    bool cancelled() const { return report.status == SolverStatus::Cancelled; }
};

// The outcome of one call of the solver on `model` (`solve` returns integrateResponse's result and
// fills the report): the failure or the back-flank warning in words, and a failed allocation as
// the storage failure rather than an exception. No histories: the call's sink has them.
RunOutcome outcomeOf(const DerivedModel& model, const std::function<int(SolverReport&)>& solve);

// Runs a checked model (runCaseProblems found no error) from rest with the given step. A run
// that finds no memory for its histories fails with the message that says so; it does not throw.
RunOutcome runCase(const DerivedModel& model, StepMethod method = StepMethod::Dense,
                   const ProgressFn& progress = {});

// The same run handing its histories to `sink` as they are computed (a sink that writes files
// while the run goes on); the outcome then holds no histories.
RunOutcome runCaseInto(const DerivedModel& model, ResultSink& sink,
                       StepMethod method = StepMethod::Dense, const ProgressFn& progress = {});

// BASE_chiffres.txt.
std::string figuresFileName(const std::string& base);

// The files of a completed run under `base`, each whole or not at all, the case and (with
// `figures`) the key figures published with the four result files. Throws FileWriteError
// (files/atomic_file.h) naming the file that failed; older files are then left as they were.
void saveRun(const DerivedModel& model, const RunHistories& histories, const std::string& base,
             bool figures = false);

// The summary of the operating geometry, as BASE_sommaire.txt holds it, in UTF-8.
std::string summaryText(const DerivedModel& model);

// The key figures of a run in memory, and their table as BASE_chiffres.txt writes it.
KeyFigures runFigures(const DerivedModel& model, const RunResults& results);
std::string figuresText(const DerivedModel& model, const RunResults& results);

}  // namespace kinevar
