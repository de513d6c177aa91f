// The one way kinevar-cli takes a case to its files:
//   case (defaults, case file, settings) → derivation → checks → run → files.
// Commands take the steps they need: derive stops after the derivation, plot after the checks,
// run goes all the way; a speed sweep takes the checked case into runs of its own.
// Refused input and failures are reported on standard error here, so that every command words
// them the same way and returns the same exit codes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "caseio/case_source.h"
#include "mesh/derived_model.h"
#include "sim/run_histories.h"
#include "sim/step_values.h"

namespace kinevar {

// Case and derivation: the derived model, or nothing after printing why the input was refused.
// The inputs the derivation changed are noted on standard error, and settings of inputs that the
// command's mesh model does not read are warned of: the case's own model unless the command reads
// the teeth through another (`mesh` reads the tooth-geometry model's inputs whatever the case
// runs).
std::optional<DerivedModel> loadDerivedModel(const CaseSource& source,
                                             std::optional<MeshModelKind> readingModel = {});

// Case, derivation and checks (warnings and refusals printed): the model ready to run, or the
// exit code of its refusal.
struct CheckedCase {
    std::optional<DerivedModel> model;
    int exitCode = 0;
};
CheckedCase checkedCase(const CaseSource& source, std::optional<MeshModelKind> readingModel = {});

// The run of a checked case, with a progress bar on a terminal, its histories handed to `sink`:
// the exit code, after printing why the run could not be completed. Warns of back-flank contact.
int computeRun(const DerivedModel& model, ResultSink& sink, StepMethod method = StepMethod::Dense);

// Where the files of a run go: BASE_dep.txt, _vit.txt, _acc.txt and _sommaire.txt, and with
// `figures` BASE_chiffres.txt, the key figures computed from the run in memory.
struct RunFiles {
    std::string base;
    bool figures = false;
};

// The base's missing folders, created before a run so that a bad path fails before the work, and
// removed again (those made here, while still empty) unless the run's files were written.
class RunFolders {
public:
    RunFolders() = default;
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;
    ~RunFolders();

    // Creates them; returns the exit code.
    int create(const RunFiles& files);
    // The files are written: the folders stay.
    void keep() { made_.clear(); }

private:
    std::vector<std::filesystem::path> made_;  // outermost first
};

// Runs a checked case and writes its files as it goes, each complete or not at all, published
// together once the run is done; then prints the summary and the files written. The histories
// (for the charts), or the exit code.
struct ComputedRun {
    std::optional<RunHistories> histories;
    int exitCode = 0;
};
ComputedRun runWithFiles(const DerivedModel& model, StepMethod method, const RunFiles& files);

}  // namespace kinevar
