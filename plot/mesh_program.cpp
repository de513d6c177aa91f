#include "plot/mesh_program.h"

#include <QApplication>
#include <QBuffer>
#include <QChartView>
#include <QCoreApplication>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "caseio/case_input.h"
#include "caseio/mesh_family.h"
#include "files/atomic_file.h"
#include "plot/chart_export.h"
#include "plot/plot_program.h"
#include "plot/tooth_mesh_charts.h"

namespace kinevar {
namespace {

using namespace plot_program;

constexpr int kChartHeight = 560;  // [px], at kExportWidth

// The chart as PNG bytes, laid out as an exported chart is.
QByteArray pngOf(QChart* chart) {
    QChartView view(chart);  // takes the chart over
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(kExportWidth, kChartHeight);
    // Laid out as on screen, without appearing on one: charts size their parts on showing.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!view.grab().save(&buffer, "PNG")) bytes.clear();
    return bytes;
}

}  // namespace

int drawMeshCharts(const MeshPlotArguments& arguments, int& argc, char** argv) {
    GearPairCase entered;
    try {
        for (const std::string& setting : arguments.settings) applySetting(entered, setting);
    } catch (const CaseInputError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    }
    // Warnings were kinevar-cli's to give; a refusal here means the request did not come from it.
    const PlannedMeshFamily planned =
        planMeshFamily(entered, arguments.vary, arguments.torquePercents);
    for (const MeshFamilyProblem& problem : planned.problems)
        if (problem.refusal) {
            reportError(problem.message);
            return kExitBadInput;
        }
    const MeshFamily& family = planned.family;

    const std::filesystem::path folder = std::filesystem::path(arguments.base).parent_path();
    if (!folder.empty() && !createFolder(folder)) return kExitFailure;
    QApplication application(argc, argv);
    std::vector<NamedMeshReport> meshes;
    for (const MeshFamilyMember& member : family.members)
        meshes.push_back({family.key.empty()
                              ? QString()
                              : QString::fromStdString(family.key + " = " + member.value),
                          &member.report});
    std::vector<QChart*> charts = {meshStiffnessChart(meshes), transmissionErrorChart(meshes),
                                   loadSharingChart(meshes)};
    if (drawsReliefMap(family)) charts.push_back(reliefMapChart(meshes));
    const std::vector<std::string> paths = meshChartFiles(arguments.base, family);
    try {
        std::vector<std::unique_ptr<AtomicFile>> files;
        std::vector<AtomicFile*> all;
        for (std::size_t i = 0; i < charts.size(); ++i) {
            const QByteArray png = pngOf(charts[i]);
            if (png.isEmpty()) throw FileWriteError(paths[i], "l'image n'a pas pu être rendue");
            files.push_back(std::make_unique<AtomicFile>(paths[i]));
            files.back()->stream().write(png.constData(), png.size());
            files.back()->finish();
            all.push_back(files.back().get());
        }
        publishTogether(all);
    } catch (const FileWriteError& failure) {
        reportError(std::string(failure.what()) + ". " + failure.diskState());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace kinevar
