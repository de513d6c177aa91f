#include "plot/report_program.h"

#include <unistd.h>
#include <QApplication>
#include <QDate>
#include <cstdio>

#include "caseio/case_input.h"
#include "caseio/case_source.h"
#include "files/atomic_file.h"
#include "plot/calculation_report.h"
#include "plot/plot_program.h"
#include "sweep/sweep_file_check.h"

namespace kinevar {

using namespace plot_program;

int writeReportProgram(const ReportProgramOptions& options, int& argc, char** argv) {
    ReportRequest request;
    try {
        request.entered = caseFromSource({"", options.settings});
    } catch (const CaseInputError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    }
    if (!options.sweepBase.empty())
        for (const char* suffix : {"_sweep.json", "_sweep.csv"})
            if (const std::string problem = unreadableSweepFile(options.sweepBase + suffix);
                !problem.empty()) {
                reportError("« --sweep » : " + problem);
                return kExitBadInput;
            }
    request.caseName = options.caseName;
    request.sweepBase = options.sweepBase;
    request.runBase = options.runBase;
    const std::filesystem::path folder = outputFolder(options.base, {});
    if (!createFolder(folder)) return kExitFailure;
    QApplication application(argc, argv);
    request.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const std::string path = reportPath(options.base);
    try {
        // The sections as they start, where someone watches.
        const bool terminal = ::isatty(STDERR_FILENO) == 1;
        writeCalculationReport(request, path, [terminal](const QString& section) {
            if (terminal)
                std::fprintf(stderr, "%s : rapport : %s…\n", kProgram,
                             section.toUtf8().constData());
        });
    } catch (const ReportInputError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    } catch (const FileWriteError& failure) {
        reportError(failure.what());
        return kExitFailure;
    }
    std::printf("Rapport écrit :\n  %s\n", path.c_str());
    return kExitOk;
}

}  // namespace kinevar
