#include "plot/calculation_report.h"

#include <QBuffer>
#include <QChartView>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>
#include <sstream>

#include "caseio/case_input.h"
#include "check/case_validation.h"
#include "files/atomic_file.h"
#include "iso/iso_from_case.h"
#include "iso/iso_report.h"
#include "mesh/derived_model.h"
#include "modal/modal_analysis.h"
#include "model/case_fields.h"
#include "plot/campbell_chart.h"
#include "plot/compared_sweep_file.h"
#include "plot/kv_chart_file.h"
#include "plot/report_layout.h"
#include "plot/run_charts.h"
#include "plot/run_plot.h"
#include "report/figure_table.h"
#include "report/mesh_report.h"
#include "report/modal_report.h"
#include "report/result_reader.h"
#include "report/summary_report.h"
#include "text/text_encoding.h"
#include "text/version.h"

namespace kinevar {
namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

void titleBlock(ReportLayout& out, const ReportRequest& request, const DerivedModel& model) {
    out.title(QStringLiteral("Rapport de calcul"));
    const QString caseName =
        request.caseName.empty() ? QStringLiteral("valeurs par défaut") : q(request.caseName);
    out.paragraph(QStringLiteral("Cas : %1\nDate : %2\nProgramme : %3\nModèle d'engrènement : %4")
                      .arg(caseName, request.date, q(std::string(kProductName)),
                           q(std::string(meshModelLabel(model.gearCase().meshModel)))));
}

void inputsSection(ReportLayout& out, const GearPairCase& entered,
                   const std::vector<InputChange>& changes) {
    out.heading(QStringLiteral("1. Entrées"));
    QString table;
    for (const InputField& field : inputFields()) {
        const QString value = q(inputValueText(entered, field));
        table += QStringLiteral("%1 %2 %3  %4 : %5\n")
                     .arg(q(std::string(field.key)), -24)
                     .arg(value, -14)
                     .arg(q(std::string(field.unit)), -8)
                     .arg(q(std::string(field.group)), q(std::string(field.label)));
    }
    out.monospace(table.trimmed());
    if (changes.empty()) return;
    out.paragraph(QStringLiteral("Entrées modifiées par la dérivation :"));
    for (const InputChange& change : changes)
        out.paragraph(QStringLiteral("– ") + q(change.message));
}

void geometrySection(ReportLayout& out, const DerivedModel& model) {
    out.heading(QStringLiteral("2. Géométrie de fonctionnement"));
    std::ostringstream summary;
    writeSummaryReport(summary, model);
    out.monospace(q(windows1252ToUtf8(summary.str())).trimmed());
}

// The tooth-geometry model's mesh as `kinevar-cli mesh` prints it; for the other models, the ISO
// stiffness the standard's K_v is computed with.
void meshSection(ReportLayout& out, const GearPairCase& derived) {
    out.heading(QStringLiteral("3. Engrènement"));
    if (derived.meshModel == MeshModelKind::Geometric) {
        out.paragraph(QStringLiteral(
            "Engrènement quasi statique d'après la géométrie des dentures : raideur variable "
            "(TVMS), "
            "erreur de transmission statique (STE) et partage de la charge aux couples usuels."));
        out.monospace(
            q(meshReportText(meshReport(derived, defaultMeshTorquePercents()))).trimmed());
        return;
    }
    out.paragraph(QStringLiteral(
        "Le modèle d'engrènement du cas n'a pas de géométrie de denture : ni raideur variable "
        "calculée (TVMS) ni erreur de transmission statique (STE) à présenter."));
    const IsoInputs inputs = isoInputsOfCase(derived);
    if (!isoCaseProblems(inputs).empty()) return;
    const IsoDynamicFactor iso = computeIsoDynamicFactor(inputs);
    out.paragraph(
        QStringLiteral("Raideurs de l'ISO 6336-1 (méthode B) : c′ = %1 N/(mm·µm), c_γα = %2 "
                       "N/(mm·µm), soit %3 N/m sur la largeur ; raideur maximale du cas : %4 N/m.")
            .arg(iso.singleStiffness, 0, 'f', 3)
            .arg(iso.meshStiffness, 0, 'f', 3)
            .arg(iso.meshStiffnessNPerM, 0, 'g', 4)
            .arg(derived.kMax, 0, 'g', 4));
}

void modesSection(ReportLayout& out, const DerivedModel& model) {
    out.heading(QStringLiteral("4. Modes propres et croisements"));
    const ModalAnalysis modal = analyseModes(model);
    if (!modal.solved()) {
        out.paragraph(QStringLiteral("Les masses du cas ne permettent pas l'analyse modale."));
        return;
    }
    out.monospace(q(modalReportText(modal, model.gearCase())).trimmed());
    QChartView view(makeCampbellChart(campbellDiagram(modal, model.gearCase())));
    view.setRenderHint(QPainter::Antialiasing);
    out.widget(view, 0.7);
}

void isoSection(ReportLayout& out, const GearPairCase& derived) {
    out.heading(QStringLiteral("5. Facteur dynamique selon l'ISO 6336-1"));
    const IsoInputs inputs = isoInputsOfCase(derived);
    const std::vector<IsoInputProblem> problems = isoCaseProblems(inputs);
    if (!problems.empty()) {
        out.paragraph(QStringLiteral("La méthode B ne s'applique pas à ce cas : ") +
                      q(problems.front().message));
        return;
    }
    out.paragraph(QStringLiteral(
        "Le K_v de la norme est un facteur moyen mesuré, porté surtout par les écarts de pas et de "
        "profil admissibles de la classe ; le K_v simulé est le rapport de la force de contact "
        "maximale à la force statique d'un engrenage sans écarts. Les deux ne sont pas la même "
        "grandeur : la variante « sans écarts » de la norme est celle à leur comparer."));
    out.monospace(q(isoReportText(inputs, computeIsoDynamicFactor(inputs))).trimmed());
}

void sweepSection(ReportLayout& out, const std::string& base) {
    out.heading(QStringLiteral("6. Balayage en vitesse"));
    KvChartData data;
    ComparedSweepFile sweep;
    try {
        data = readKvChartData(q(base));
        sweep = readComparedSweep(q(base + "_sweep.json"));
    } catch (const SweepFileError& error) {
        throw ReportInputError(std::string("--sweep : ") + error.what());
    }
    out.paragraph(QStringLiteral("Balayage : %1").arg(q(base)));
    QChartView view(makeKvChart(data));
    view.setRenderHint(QPainter::Antialiasing);
    out.widget(view, 0.75);
    for (const ComparedSweepCurve& curve : sweep.curves) {
        if (!curve.label.empty())
            out.paragraph(QStringLiteral("Courbe %1 = %2").arg(q(sweep.varyName), q(curve.label)));
        out.monospace(q(figureTableText(sweepFigureTable(curve.figures))).trimmed());
    }
}

void runSection(ReportLayout& out, const std::string& base, const DerivedModel& model) {
    out.heading(QStringLiteral("7. Calcul temporel"));
    RunResults results;
    try {
        results = readResultFiles(base);
    } catch (const std::exception& error) {
        throw ReportInputError(std::string("--run : ") + error.what());
    }
    out.paragraph(QStringLiteral("Calcul : %1").arg(q(base)));
    const RunPlot run = makeRunPlot(std::move(results), model);
    out.monospace(q(figureTableText(figureTable(*run.results, run.figures, true))).trimmed());
    for (const RunChart& chart : makeRunCharts(run)) {
        std::unique_ptr<ChartPage> page(chart.page);
        if (!page) continue;
        const bool kept = chart.fileSuffix == QLatin1String("force") ||
                          chart.fileSuffix == QLatin1String("deflexion") ||
                          chart.fileSuffix == QLatin1String("spectre");
        if (!kept) continue;
        out.paragraph(chart.title);
        out.widget(*page, double(page->exportHeight()) / kExportWidth);
    }
}

void warningsSection(ReportLayout& out, const std::vector<InputChange>& changes,
                     const DerivedModel& model) {
    out.heading(QStringLiteral("8. Avertissements"));
    QStringList lines;
    for (const InputChange& change : changes)
        lines << QStringLiteral("Note : ") + q(change.message);
    for (const CaseProblem& problem : validateCase(model))
        lines << (problem.severity == Severity::Error ? QStringLiteral("Erreur : ")
                                                      : QStringLiteral("Attention : ")) +
                     q(problem.message);
    if (lines.isEmpty()) lines << QStringLiteral("Aucun.");
    for (const QString& line : lines) out.paragraph(line);
}

void caseFileSection(ReportLayout& out, const GearPairCase& entered) {
    out.newPage();
    out.heading(QStringLiteral("9. Fichier de cas"));
    out.paragraph(
        QStringLiteral("Ce fichier, passé à kinevar-cli run, refait le calcul de ce rapport."));
    out.monospace(q(caseFileText(entered)).trimmed());
}

}  // namespace

std::string reportPath(const std::string& base) {
    return base + "_rapport.pdf";
}

void writeCalculationReport(const ReportRequest& request, const std::string& path,
                            const std::function<void(const QString&)>& progress) {
    const auto step = [&progress](const char* what) {
        if (progress) progress(QString::fromUtf8(what));
    };
    const Derivation derivation = derive(request.entered);
    const DerivedModel& model = derivation.model;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Rapport de calcul Kinevar"));
        writer.setCreator(q(std::string(kProductName)));
        ReportLayout out(writer);
        step("entrées et géométrie");
        titleBlock(out, request, model);
        inputsSection(out, request.entered, derivation.changes);
        geometrySection(out, model);
        meshSection(out, model.gearCase());
        step("modes propres");
        modesSection(out, model);
        step("facteur dynamique ISO");
        isoSection(out, model.gearCase());
        if (!request.sweepBase.empty()) {
            step("balayage");
            sweepSection(out, request.sweepBase);
        }
        if (!request.runBase.empty()) {
            step("calcul temporel");
            runSection(out, request.runBase, model);
        }
        warningsSection(out, derivation.changes, model);
        caseFileSection(out, request.entered);
        if (!out.finish()) throw FileWriteError(path, "le PDF n'a pas pu être composé");
    }
    step("écriture");
    AtomicFile file(path);
    file.stream().write(bytes.constData(), bytes.size());
    file.finish();
    file.publish();
}

}  // namespace kinevar
