#include "plot/campbell_program.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "caseio/case_check.h"
#include "caseio/case_input.h"
#include "files/atomic_file.h"
#include "mesh/derived_model.h"
#include "modal/modal_analysis.h"
#include "plot/campbell_file.h"
#include "plot/plot_program.h"

namespace kinevar {

using namespace plot_program;

int drawCampbellDiagram(const std::string& base, const std::string& format,
                        const std::vector<std::string>& settings, int& argc, char** argv) {
    GearPairCase gearCase;
    try {
        for (const std::string& setting : settings) applySetting(gearCase, setting);
    } catch (const CaseInputError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    }
    const DerivedModel model = derive(gearCase).model;
    if (!reportCaseProblems(kProgram, model, false)) return kExitBadInput;
    const ModalAnalysis analysis = analyseModes(model);
    if (!analysis.solved()) {
        reportError("les valeurs propres du modèle n'ont pas pu être calculées.");
        return kExitFailure;
    }

    // The diagram goes beside BASE, whatever the folder.
    const std::filesystem::path folder = std::filesystem::path(base).parent_path();
    if (!folder.empty() && !createFolder(folder)) return kExitFailure;
    QApplication application(argc, argv);
    const auto imageFormat = imageFormatNamed(QString::fromStdString(format));
    const QString path =
        QString::fromStdString(base) + QStringLiteral("_campbell.") + imageSuffix(*imageFormat);
    try {
        writeCampbellChart(campbellDiagram(analysis, model.gearCase()), path, *imageFormat);
    } catch (const FileWriteError& failure) {
        reportError(failure.what());
        return kExitFailure;
    }
    std::printf("Diagramme de Campbell écrit :\n  %s\n", path.toUtf8().constData());
    return kExitOk;
}

}  // namespace kinevar
