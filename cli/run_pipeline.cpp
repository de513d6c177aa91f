#include "cli/run_pipeline.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "api/kinevar_case.h"
#include "api/kinevar_files.h"
#include "api/kinevar_run.h"
#include "caseio/case_check.h"
#include "caseio/run_case_file.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "sim/solver_messages.h"

namespace kinevar {
namespace {

void printSummary(const DerivedModel& model, const RunFiles& files) {
    std::fputs(summaryText(model).c_str(), stdout);
    std::puts("Fichiers écrits :");
    for (const std::string& name : resultFileNames(files.base)) std::printf("  %s\n", name.c_str());
    std::printf("  %s\n", runCaseFileName(files.base).c_str());
    if (files.figures) std::printf("  %s\n", figuresFileName(files.base).c_str());
}

}  // namespace

std::optional<DerivedModel> loadDerivedModel(const CaseSource& source) {
    GearPairCase entered;
    try {
        entered = caseFromSource(source);
    } catch (const CaseInputError& error) {
        std::fprintf(stderr, "%s : erreur : %s\n", kProgram, error.what());
        return std::nullopt;
    }
    for (const std::string& warning : unreadSettingWarnings(source, entered.meshModel))
        std::fprintf(stderr, "%s : attention : %s\n", kProgram, warning.c_str());
    Derivation derivation = derive(entered);
    // The derivation normalises some inputs: say which, before any warning.
    for (const InputChange& change : derivation.changes)
        std::fprintf(stderr, "%s : note : %s\n", kProgram, change.message.c_str());
    return std::move(derivation.model);
}

CheckedCase checkedCase(const CaseSource& source) {
    std::optional<DerivedModel> model = loadDerivedModel(source);
    if (!model || !reportCaseProblems(kProgram, *model)) return {std::nullopt, kExitBadInput};
    return {std::move(model), kExitOk};
}

ComputedRun computeRun(const DerivedModel& model, StepMethod method) {
    RunOutcome run;
    {
        ProgressBar bar;
        run =
            runCase(model, method, [&bar](int done, int total) { return bar.update(done, total); });
    }
    if (!run.histories) {
        // The bar never cancels: a run that stopped failed.
        std::fprintf(stderr, "%s : erreur : %s\n", kProgram,
                     solverFailureMessage(run.report, &model).c_str());
        return {std::nullopt, kExitFailure};
    }
    if (!run.warning.empty())
        std::fprintf(stderr, "%s : attention : %s\n", kProgram, run.warning.c_str());
    return {std::move(run.histories), kExitOk};
}

int RunFolders::create(const RunFiles& files) {
    const auto parent = std::filesystem::path(files.base).parent_path();
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (auto folder = parent; !folder.empty() && !std::filesystem::exists(folder, error);
         folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (std::filesystem::create_directory(*it, error)) made_.push_back(*it);
        if (error) {
            std::fprintf(stderr, "%s : erreur : impossible de créer le dossier « %s » : %s\n",
                         kProgram, it->c_str(), error.message().c_str());
            return kExitFailure;
        }
    }
    return kExitOk;
}

RunFolders::~RunFolders() {
    std::error_code ignored;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (std::filesystem::is_empty(*it, ignored)) std::filesystem::remove(*it, ignored);
}

int writeRunFiles(const DerivedModel& model, const RunHistories& histories, const RunFiles& files) {
    try {
        saveRun(model, histories, files.base, files.figures);
    } catch (const FileWriteError& error) {
        std::fprintf(stderr, "%s : erreur : %s. %s\n", kProgram, error.what(),
                     error.diskState().c_str());
        return kExitFailure;
    }
    printSummary(model, files);
    return kExitOk;
}

}  // namespace kinevar
