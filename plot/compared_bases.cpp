#include "plot/compared_bases.h"

#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "caseio/case_input.h"
#include "caseio/case_source.h"
#include "caseio/run_case_file.h"
#include "mesh/derived_model.h"
#include "plot/compared_sweep_file.h"
#include "plot/kv_chart_file.h"
#include "plot/palette.h"
#include "report/figure_table.h"
#include "report/result_reader.h"
#include "sweep/sweep_file_check.h"
#include "sweep/sweep_files.h"

namespace kinevar {
namespace {

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string quoted(const std::string& text) {
    return "« " + text + " »";
}

std::string listed(const std::vector<std::string>& bases) {
    std::string text;
    for (const std::string& base : bases) text += (text.empty() ? "" : ", ") + quoted(base);
    return text;
}

// Runs when every base is a run, else sweeps when every base is a sweep; otherwise refused,
// naming the bases of each kind.
ComparedKind kindOf(const std::vector<std::string>& bases) {
    std::vector<std::string> runs, sweeps, neither;
    for (const std::string& base : bases) {
        const bool run = isFile(base + "_dep.txt"), sweep = isFile(sweepJsonPath(base));
        if (run) runs.push_back(base);
        if (sweep) sweeps.push_back(base);
        if (!run && !sweep) neither.push_back(base);
    }
    if (!neither.empty())
        throw CompareError(listed(neither) + (neither.size() == 1 ? " n'est" : " ne sont") +
                           " ni un calcul (BASE_dep.txt) ni un balayage (BASE_sweep.json).");
    if (runs.size() == bases.size()) return ComparedKind::Runs;
    if (sweeps.size() == bases.size()) return ComparedKind::Sweeps;
    std::vector<std::string> onlyRuns, onlySweeps;
    for (const std::string& base : bases)
        (std::find(sweeps.begin(), sweeps.end(), base) == sweeps.end() ? onlyRuns : onlySweeps)
            .push_back(base);
    throw CompareError("calculs et balayages ne se comparent pas entre eux : calculs " +
                       listed(onlyRuns) + " ; balayages " + listed(onlySweeps) + ".");
}

// Each base by its file name, or by the whole path given when two file names are the same.
std::vector<std::string> columnNames(const std::vector<std::string>& bases) {
    std::vector<std::string> names;
    for (const std::string& base : bases)
        names.push_back(std::filesystem::path(base).filename().string());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty() || std::count(names.begin(), names.end(), names[i]) > 1) return bases;
    return names;
}

struct LoadedRun {
    RunPlot plot;
    NamedValues values;
};

LoadedRun loadRun(const std::string& base) {
    const std::string casePath = runCaseFileName(base);
    if (!isFile(casePath))
        throw CompareError(quoted(casePath) +
                           " manque : sans le cas du calcul, rien ne dit ce qui le distingue des "
                           "autres (kinevar-cli run l'écrit à côté des résultats).");
    GearPairCase gearCase;
    try {
        gearCase = caseFromSource({casePath, {}});
    } catch (const CaseInputError& problem) {
        throw CompareError(problem.what());
    }
    LoadedRun run;
    run.values = caseInputValues(gearCase);
    DerivedModel model = derive(gearCase).model;
    RunResults results;
    try {
        results = readResultFiles(base);
    } catch (const ResultFileError& problem) {
        throw CompareError(problem.what());
    }
    if (model.gearCase().z1 != results.pinionTeeth || model.gearCase().z2 != results.wheelTeeth)
        throw CompareError(quoted(casePath) + " n'est pas le cas des fichiers de " + quoted(base) +
                           " : leurs nombres de dents diffèrent.");
    run.plot = makeRunPlot(std::move(results), std::move(model));
    return run;
}

QString colourKey(const std::vector<QString>& legends) {
    QStringList lines;
    for (std::size_t i = 0; i < legends.size(); ++i)
        lines << QString::fromUtf8(palette::comparedNames[i % std::size(palette::comparedNames)]) +
                     QStringLiteral(" : ") + legends[i];
    return lines.join(QLatin1Char('\n'));
}

QString legendOf(const Comparison& comparison, std::size_t column) {
    const QString name = QString::fromStdString(comparison.names[column]);
    if (column == 0) return name + QStringLiteral(" (référence)");
    return name + QStringLiteral(" : ") + QString::fromStdString(comparison.legends[column]);
}

void loadRuns(const std::vector<std::string>& bases, ComparedBases& compared) {
    const std::vector<std::string> names = columnNames(bases);
    std::vector<ComparedFigures> figures;
    std::vector<NamedValues> cases;
    for (std::size_t b = 0; b < bases.size(); ++b) {
        LoadedRun run = loadRun(bases[b]);
        figures.push_back({names[b], figureTable(*run.plot.results, run.plot.figures, true)});
        cases.push_back(std::move(run.values));
        compared.runs.push_back(std::move(run.plot));
    }
    compared.comparison = compareBases("calculs", figures, cases);
}

// Every curve of every sweep in one chart's data, each curve under its column's legend.
void addSweepChart(const KvChartData& data, const std::vector<std::size_t>& columns,
                   const std::vector<QString>& legends, bool first, KvChartData& merged) {
    const auto column = [&](int curve) { return int(columns.at(std::size_t(curve))); };
    for (KvCurve curve : data.curves) {
        const auto at = std::find(data.curveLabels.begin(), data.curveLabels.end(), curve.curve);
        if (at == data.curveLabels.end()) continue;
        curve.curve = legends[std::size_t(column(int(at - data.curveLabels.begin())))];
        merged.curves.push_back(std::move(curve));
    }
    for (KvCrossing crossing : data.crossings) {
        crossing.curve = column(crossing.curve);
        merged.crossings.push_back(crossing);
    }
    for (KvFlag flag : data.flagged) {
        flag.curve = column(flag.curve);
        merged.flagged.push_back(flag);
    }
    merged.logarithmic = first ? data.logarithmic : merged.logarithmic && data.logarithmic;
    merged.fromRpm = first ? data.fromRpm : std::min(merged.fromRpm, data.fromRpm);
    merged.toRpm = first ? data.toRpm : std::max(merged.toRpm, data.toRpm);
    merged.cancelled = merged.cancelled || data.cancelled;
}

void loadSweeps(const std::vector<std::string>& bases, ComparedBases& compared) {
    const std::vector<std::string> names = columnNames(bases);
    std::vector<KvChartData> charts;
    std::vector<std::vector<std::size_t>> columnsOf;
    std::vector<ComparedFigures> figures;
    std::vector<NamedValues> cases;
    for (std::size_t b = 0; b < bases.size(); ++b) {
        for (const std::string& path : {sweepJsonPath(bases[b]), sweepCsvPath(bases[b])})
            if (const std::string problem = unreadableSweepFile(path); !problem.empty())
                throw CompareError(problem);
        try {
            charts.push_back(readKvChartData(QString::fromStdString(bases[b])));
            const ComparedSweepFile file =
                readComparedSweep(QString::fromStdString(sweepJsonPath(bases[b])));
            if (file.curves.size() != charts.back().curveLabels.size())
                throw SweepFileError(quoted(sweepJsonPath(bases[b])) +
                                     " : nombre de courbes incohérent.");
            columnsOf.emplace_back();
            for (const ComparedSweepCurve& curve : file.curves) {
                columnsOf.back().push_back(figures.size());
                const std::string name = file.varyName.empty()
                                             ? names[b]
                                             : names[b] + " " + file.varyName + "=" + curve.label;
                figures.push_back({name, sweepFigureTable(curve.figures)});
                cases.push_back(curve.values);
            }
        } catch (const SweepFileError& problem) {
            throw CompareError(problem.what());
        }
    }
    compared.comparison = compareBases("balayages", figures, cases);
    std::vector<QString> legends;
    for (std::size_t c = 0; c < figures.size(); ++c)
        legends.push_back(legendOf(compared.comparison, c));
    KvChartData& merged = compared.sweeps;
    merged.varyName = QStringLiteral("comparaison");
    merged.curveLabels = legends;
    for (std::size_t b = 0; b < charts.size(); ++b)
        addSweepChart(charts[b], columnsOf[b], legends, b == 0, merged);
    merged.comparedLine = QStringLiteral(
                              "Comparaison de %1 balayages, une couleur par courbe (descente : "
                              "teinte sombre) et ce qui distingue son cas du premier :\n")
                              .arg(figures.size()) +
                          colourKey(legends);
}

}  // namespace

ComparedBases loadComparedBases(const std::vector<std::string>& bases) {
    if (bases.size() < 2)
        throw CompareError("une comparaison demande au moins deux bases (" +
                           std::to_string(bases.size()) + " donnée" +
                           (bases.size() == 1 ? ")." : "s)."));
    ComparedBases compared;
    compared.kind = kindOf(bases);
    if (compared.kind == ComparedKind::Runs)
        loadRuns(bases, compared);
    else
        loadSweeps(bases, compared);
    for (std::size_t c = 0; c < compared.comparison.names.size(); ++c)
        compared.legends.push_back(legendOf(compared.comparison, c));
    compared.colourKey = colourKey(compared.legends);
    return compared;
}

}  // namespace kinevar
