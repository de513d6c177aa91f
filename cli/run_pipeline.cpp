#include "cli/run_pipeline.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "api/kinevar_case.h"
#include "api/kinevar_run.h"
#include "caseio/case_check.h"
#include "caseio/case_input.h"
#include "caseio/run_case_file.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "files/atomic_file.h"
#include "report/result_files.h"
#include "report/result_reader.h"
#include "report/streamed_result_files.h"

namespace kinevar {
namespace {

// The same figures as the results window shows for this run, from the histories in memory;
// written under a temporary name, to be published with the result files.
std::unique_ptr<AtomicFile> finishedFigures(const DerivedModel& model,
                                            const RunHistories& histories,
                                            const std::string& path) {
    const std::string text = figuresText(model, resultsFromRun(model, histories));
    auto file = std::make_unique<AtomicFile>(path);
    file->stream().write(text.data(), std::streamsize(text.size()));
    file->finish();
    return file;
}

void printSummary(const DerivedModel& model, const RunFiles& files) {
    std::fputs(summaryText(model).c_str(), stdout);
    std::puts("Fichiers écrits :");
    for (const std::string& name : resultFileNames(files.base)) std::printf("  %s\n", name.c_str());
    std::printf("  %s\n", runCaseFileName(files.base).c_str());
    if (files.figures) std::printf("  %s\n", figuresFileName(files.base).c_str());
}

}  // namespace

std::optional<DerivedModel> loadDerivedModel(const CaseSource& source,
                                             std::optional<MeshModelKind> readingModel) {
    GearPairCase entered;
    try {
        entered = caseFromSource(source);
    } catch (const CaseInputError& error) {
        std::fprintf(stderr, "%s : erreur : %s\n", kProgram, error.what());
        return std::nullopt;
    }
    for (const std::string& warning :
         unreadSettingWarnings(source, readingModel.value_or(entered.meshModel)))
        std::fprintf(stderr, "%s : attention : %s\n", kProgram, warning.c_str());
    Derivation derivation = derive(entered);
    // The derivation normalises some inputs: say which, before any warning.
    for (const InputChange& change : derivation.changes)
        std::fprintf(stderr, "%s : note : %s\n", kProgram, change.message.c_str());
    return std::move(derivation.model);
}

CheckedCase checkedCase(const CaseSource& source, std::optional<MeshModelKind> readingModel) {
    std::optional<DerivedModel> model = loadDerivedModel(source, readingModel);
    if (!model || !reportCaseProblems(kProgram, *model)) return {std::nullopt, kExitBadInput};
    return {std::move(model), kExitOk};
}

int computeRun(const DerivedModel& model, ResultSink& sink, StepMethod method) {
    RunOutcome outcome;
    {
        ProgressBar bar;
        outcome = runCaseInto(model, sink, method,
                              [&bar](int done, int total) { return bar.update(done, total); });
    }
    if (outcome.report.status != SolverStatus::Completed) {
        std::fprintf(stderr, "%s : erreur : %s\n", kProgram, outcome.failure.c_str());
        return kExitFailure;
    }
    if (!outcome.warning.empty())
        std::fprintf(stderr, "%s : attention : %s\n", kProgram, outcome.warning.c_str());
    return kExitOk;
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

ComputedRun runWithFiles(const DerivedModel& model, StepMethod method, const RunFiles& files) {
    const auto fileError = [](const FileWriteError& error) {
        std::fprintf(stderr, "%s : erreur : %s. %s\n", kProgram, error.what(),
                     error.diskState().c_str());
        return ComputedRun{std::nullopt, kExitFailure};
    };
    std::optional<StreamedResultFiles> results;
    std::unique_ptr<AtomicFile> caseFile;
    try {
        results.emplace(model, files.base);
        // The case is written before the run, which then has the processors to itself; it is
        // published with the result files, or not at all.
        caseFile = finishedRunCaseFile(model.gearCase(), files.base);
    } catch (const FileWriteError& error) {
        return fileError(error);
    }
    if (const int code = computeRun(model, *results, method); code != kExitOk)
        return {std::nullopt, code};
    RunHistories& histories = results->histories();
    try {
        // The figures are finished first and published with the result files and the case.
        std::unique_ptr<AtomicFile> figures;
        if (files.figures) figures = finishedFigures(model, histories, figuresFileName(files.base));
        AtomicFile* const alongside[] = {caseFile.get(), figures.get()};
        results->publish(std::span(alongside, figures ? 2 : 1));
    } catch (const FileWriteError& error) {
        return fileError(error);
    }
    printSummary(model, files);
    return {std::move(histories), kExitOk};
}

}  // namespace kinevar
