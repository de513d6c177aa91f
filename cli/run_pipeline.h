// The one way kinevar-cli takes a case to its files:
//   case (defaults, case file, settings) → derivation → checks → run → files.
// Commands take the steps they need: derive stops after the derivation, plot after the checks,
// run goes all the way; a speed sweep takes the checked case into runs of its own.
// Refused input and failures are reported on standard error here, so that every command words
// them the same way and returns the same exit codes.
#pragma once

#include <optional>
#include <string>

#include "caseio/case_source.h"
#include "model/gear_pair_case.h"
#include "sim/periodic_stepper.h"
#include "sim/run_histories.h"

namespace kinevar {

// Case and derivation: the derived case, or nothing after printing why the input was refused.
std::optional<GearPairCase> loadDerivedCase(const CaseSource& source);

// Case, derivation and checks (warnings and refusals printed): the case ready to run, or the
// exit code of its refusal.
struct CheckedCase {
    std::optional<GearPairCase> derived;
    int exitCode = 0;
};
CheckedCase checkedCase(const CaseSource& source);

// The run of a checked case, with a progress bar on a terminal: its histories, or the exit code
// after printing why the run could not be completed. Warns of back-flank contact.
struct ComputedRun {
    std::optional<RunHistories> histories;
    int exitCode = 0;
};
ComputedRun computeRun(const GearPairCase& derived, StepMethod method = StepMethod::Dense);

// Where the files of a run go: BASE_dep.txt, _vit.txt, _acc.txt and _sommaire.txt, and with
// `figures` BASE_chiffres.txt, the key figures computed from the run in memory.
struct RunFiles {
    std::string base;
    bool figures = false;
};

// Creates the base's folders (before a run, so that a bad path fails before the work). Returns
// the exit code.
int prepareFolders(const RunFiles& files);

// Writes the files of a completed run, each complete or not at all, then prints the summary and
// the files written. Returns the exit code.
int writeRunFiles(const GearPairCase& derived, const RunHistories& histories,
                  const RunFiles& files);

}  // namespace kinevar
