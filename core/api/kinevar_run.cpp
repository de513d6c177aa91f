/*
 * Wraps solver calls into outcomes a front end can show, and writes a completed run's files.
 * outcomeOf turns one call into failure text or a back-flank warning. runCaseInto and runCase
 * build on it, and runCase keeps the captured histories. saveRun finishes the case file and the
 * figures file, then hands them to saveResultFiles to be published with the results.
 */
#include "api/kinevar_run.h"

#include <memory>
#include <new>
#include <span>
#include <sstream>

#include "caseio/run_case_file.h"
#include "files/atomic_file.h"
#include "report/figure_table.h"
#include "report/result_files.h"
#include "report/summary_report.h"
#include "sim/simulation_run.h"
#include "sim/solver_messages.h"
#include "text/text_encoding.h"

namespace kinevar {

std::string fastStepRefusal(const DerivedModel& model, StepMethod method) {
    // Only the fast step can be refused, and only for a model whose mesh law is not phase-based.
    if (method != StepMethod::Fast || isPhaseBased(model.meshModel())) return {};
    return "--fast : le pas rapide ne s'applique qu'au modèle d'engrènement périodique, et ce cas "
           "a meshModel = classic, dont les fichiers sont exacts au bit près avec son seul pas. "
           "Ajouter --set meshModel=periodic, ou retirer --fast.";
}

RunOutcome outcomeOf(const DerivedModel& model, const std::function<int(SolverReport&)>& solve) {
    RunOutcome outcome;
    // Starts at 0, so a call ended by bad_alloc, which returns nothing, falls into the failure
    // path with StorageUnavailable.
    int result = 0;
    try {
        result = solve(outcome.report);
    } catch (const std::bad_alloc&) {
        outcome.report.status = SolverStatus::StorageUnavailable;
    }
    // Any result other than 1 is a failure. A cancelled run gets no failure text, so an empty
    // failure without histories means cancelled.
    if (result != 1) {
        if (!outcome.cancelled()) outcome.failure = solverFailureMessage(outcome.report, &model);
        return outcome;
    }
    outcome.warning = backFlankWarning(outcome.report, model.gearCase());
    return outcome;
}

RunOutcome runCaseInto(const DerivedModel& model, ResultSink& sink, StepMethod method,
                       const ProgressFn& progress) {
    return outcomeOf(model, [&](SolverReport& report) {
        return runSimulation(model, sink, progress, &report, method);
    });
}

RunOutcome runCase(const DerivedModel& model, StepMethod method, const ProgressFn& progress) {
    CapturingSink sink;
    RunOutcome outcome = runCaseInto(model, sink, method, progress);
    // Histories are kept only for a completed run with no failure, so a caller can test for
    // histories alone.
    if (outcome.report.status == SolverStatus::Completed && outcome.failure.empty())
        outcome.histories = std::move(sink.captured);
    return outcome;
}

std::string figuresFileName(const std::string& base) {
    return base + "_chiffres.txt";
}

KeyFigures runFigures(const DerivedModel& model, const RunResults& results) {
    return computeKeyFigures(results, &model);
}

std::string figuresText(const DerivedModel& model, const RunResults& results) {
    return figureTableText(figureTable(results, runFigures(model, results), true));
}

void saveRun(const DerivedModel& model, const RunHistories& histories, const std::string& base,
             bool figures) {
    // The case and the figures are finished first and published with the result files.
    const std::unique_ptr<AtomicFile> caseFile = finishedRunCaseFile(model.gearCase(), base);
    std::unique_ptr<AtomicFile> figuresFile;
    if (figures) {
        const std::string text = figuresText(model, resultsFromRun(model, histories));
        figuresFile = std::make_unique<AtomicFile>(figuresFileName(base));
        figuresFile->stream().write(text.data(), std::streamsize(text.size()));
        figuresFile->finish();
    }
    // The figures slot is null without figures, and the span then covers only the case file.
    AtomicFile* const alongside[] = {caseFile.get(), figuresFile.get()};
    saveResultFiles(model, histories, base, std::span(alongside, figuresFile ? 2 : 1));
}

std::string summaryText(const DerivedModel& model) {
    std::ostringstream report;
    writeSummaryReport(report, model);
    // The report is built in Windows-1252 and converted here, so the returned text is UTF-8.
    return windows1252ToUtf8(report.str());
}

}  // namespace kinevar
