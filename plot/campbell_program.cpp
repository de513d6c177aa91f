#include "plot/campbell_program.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "caseio/case_check.h"
#include "caseio/case_input.h"
#include "modal/modal_analysis.h"
#include "model/derive_parameters.h"
#include "plot/campbell_file.h"
#include "report/atomic_file.h"

namespace kinevar {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

void error(const std::string& message) {
    std::fprintf(stderr, "kinevar-plot : erreur : %s\n", message.c_str());
}

}  // namespace

int drawCampbellDiagram(const std::string& base, const std::string& format,
                        const std::vector<std::string>& settings, int& argc, char** argv) {
    GearPairCase gearCase;
    try {
        for (const std::string& setting : settings) applySetting(gearCase, setting);
    } catch (const CaseInputError& problem) {
        error(problem.what());
        return kExitBadInput;
    }
    deriveParameters(gearCase);
    if (!reportCaseProblems("kinevar-plot", gearCase, false)) return kExitBadInput;
    const ModalAnalysis analysis = analyseModes(gearCase);
    if (!analysis.solved()) {
        error("les valeurs propres du modèle n'ont pas pu être calculées.");
        return kExitFailure;
    }

    const std::filesystem::path folder = std::filesystem::path(base).parent_path();
    std::error_code created;
    if (!folder.empty()) std::filesystem::create_directories(folder, created);
    if (created) {
        error("impossible de créer le dossier « " + folder.string() + " » : " + created.message());
        return kExitFailure;
    }
    QApplication application(argc, argv);
    const auto imageFormat = imageFormatNamed(QString::fromStdString(format));
    const QString path =
        QString::fromStdString(base) + QStringLiteral("_campbell.") + imageSuffix(*imageFormat);
    try {
        writeCampbellChart(campbellDiagram(analysis, gearCase), path, *imageFormat);
    } catch (const FileWriteError& failure) {
        error(failure.what());
        return kExitFailure;
    }
    std::printf("Diagramme de Campbell écrit :\n  %s\n", path.toUtf8().constData());
    return kExitOk;
}

}  // namespace kinevar
