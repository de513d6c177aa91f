// The charts of the tooth-geometry mesh, read back from their series: each tooth pair followed
// from its entry to its exit, loads that add up, the drawn transmission error against the
// report's, and the relief map through the report's own values.
#include <QImage>
#include <QLineSeries>
#include <QProcess>
#include <QtTest/QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "caseio/case_input.h"
#include "chart_test_support.h"
#include "mesh/derived_model.h"
#include "plot/palette.h"
#include "plot/tooth_mesh_charts.h"
#include "teeth/contact_path.h"

using namespace kinevar;
using kinevar::test::scratch;
using kinevar::test::seriesOf;

namespace {

MeshReport defaultMesh(const std::vector<double>& percents,
                       const std::vector<std::string>& settings = {}) {
    GearPairCase entered;
    for (const std::string& setting : settings) applySetting(entered, setting);
    return meshReport(derive(entered).model.gearCase(), percents);
}

// The curves of a chart that are neither levels nor markers: those with more than two points.
std::vector<QLineSeries*> curvesOf(QChart& chart) {
    std::vector<QLineSeries*> curves;
    for (QLineSeries* line : seriesOf<QLineSeries>(chart))
        if (line->count() > 2) curves.push_back(line);
    return curves;
}

QColor colourOf(const QLineSeries* line) {
    return line->pen().color();
}

// kinevar-cli mesh with `arguments`: its exit code, standard output and error.
struct Run {
    int exitCode;
    QString out, err;
};

Run meshCli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KINEVAR_CLI), QStringList{QStringLiteral("mesh")} + arguments);
    if (!process.waitForFinished(120'000)) return {-1, {}, {}};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A chart was drawn, not a blank page: some pixels hold the curve's own colour.
bool holdsColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) return true;
    return false;
}

}  // namespace

class ToothMeshChartsTest : public QObject {
    Q_OBJECT

private slots:
    void referenceTorqueIsTheNearestToTheCaseTorque() {
        const struct {
            std::vector<double> percents;
            int expected;
        } rows[] = {
            {{25, 50, 100, 150}, 2},
            {{25, 60}, 1},
            {{150, 50}, 0},  // as near: the first
            {{}, -1},
        };
        for (const auto& row : rows) {
            MeshReport report = defaultMesh({});
            for (double percent : row.percents) report.torques.push_back({percent, 0.0, {}});
            QCOMPARE(referenceTorqueIndex(report), row.expected);
        }
    }

    // Every pair runs from ξ_A to ξ_E: the pair that enters at θ1 = 0 leaves ε periods later,
    // and at any phase the shares of the pairs in contact add up to 1. A relieved pair enters
    // with no load.
    void loadSharingFollowsEachPairThroughTheMesh() {
        for (const double relief : {0.0, 7.0}) {
            const std::string set = std::to_string(relief);
            const MeshReport report =
                defaultMesh({100}, {"pinionTipReliefUm=" + set, "wheelTipReliefUm=" + set});
            std::unique_ptr<CurveChart> chart(loadSharingChart({{QString(), &report}}));
            const double eps = report.law.path().contactRatio;
            const auto curves = curvesOf(*chart);
            QVERIFY(!curves.empty());
            const QLineSeries* entering = nullptr;
            for (QLineSeries* curve : curves)
                if (curve->at(0).x() == 0.0 && curve->at(curve->count() - 1).x() > 1.0)
                    entering = curve;
            QVERIFY(entering);
            QVERIFY(std::abs(entering->at(entering->count() - 1).x() - eps) < 1e-12);
            if (relief > 0.0)
                QCOMPARE(entering->at(0).y(), 0.0);
            else
                QVERIFY(entering->at(0).y() > 0.2);

            // Shares at any abscissa sum to 1. A change of contact is drawn as an upright edge,
            // its abscissa twice in a curve: those are left out.
            std::map<double, std::pair<int, double>> atX;  // drawn points, sum of the shares
            std::set<double> edges;
            for (QLineSeries* curve : curves) {
                std::set<double> seen;
                for (const QPointF& point : curve->points()) {
                    if (!seen.insert(point.x()).second) edges.insert(point.x());
                    auto& [count, sum] = atX[point.x()];
                    ++count;
                    sum += point.y();
                }
            }
            int checked = 0;
            for (const QPointF& point : entering->points()) {
                if (edges.count(point.x())) continue;
                const auto [count, sum] = atX[point.x()];
                QCOMPARE(count, point.x() < eps - 1.0 || point.x() > 1.0 ? 2 : 1);
                QVERIFY2(std::abs(sum - 1.0) < 1e-12, qPrintable(QString::number(sum)));
                ++checked;
            }
            QVERIFY(checked > 100);
        }
    }

    // A single mesh draws one curve per torque; its drawn peak-to-peak is the report's (the
    // report samples finer, the drawing has the one-sided limits at the edges).
    void transmissionErrorIsDrawnAsReported() {
        const MeshReport report = defaultMesh({50, 100});
        std::unique_ptr<CurveChart> chart(transmissionErrorChart({{QString(), &report}}));
        const auto curves = curvesOf(*chart);
        QCOMPARE(int(curves.size()), 2);
        for (std::size_t t = 0; t < 2; ++t) {
            QVERIFY(curves[t]->name().contains(
                QStringLiteral("(%1 %)").arg(report.torques[t].percent)));
            double low = 1e300, high = -1e300;
            for (const QPointF& point : curves[t]->points()) {
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
            const double reported = report.torques[t].error.peakToPeak * 1e6;
            QVERIFY2(std::abs(high - low - reported) < 1e-3 * reported,
                     qPrintable(QStringLiteral("%1 against %2").arg(high - low).arg(reported)));
        }
    }

    // A family: one k_m per mesh in its own colour, and the loaded charts at the reference torque.
    void familyDrawsOneCurvePerMesh() {
        const MeshReport narrow = defaultMesh({50, 100}, {"pinionWidthMm=10", "wheelWidthMm=10"});
        const MeshReport wide = defaultMesh({50, 100}, {"pinionWidthMm=20", "wheelWidthMm=20"});
        const std::vector<NamedMeshReport> family = {{QStringLiteral("b = 10 mm"), &narrow},
                                                     {QStringLiteral("b = 20 mm"), &wide}};
        std::unique_ptr<CurveChart> stiffness(meshStiffnessChart(family));
        std::vector<QLineSeries*> meshes;
        for (QLineSeries* line : curvesOf(*stiffness))
            if (line->name().startsWith(QStringLiteral("k_m, b = "))) meshes.push_back(line);
        QCOMPARE(int(meshes.size()), 2);
        QVERIFY(colourOf(meshes[0]) != colourOf(meshes[1]));

        std::unique_ptr<CurveChart> error(transmissionErrorChart(family));
        const auto curves = curvesOf(*error);
        QCOMPARE(int(curves.size()), 2);
        QCOMPARE(curves[1]->name(), QStringLiteral("b = 20 mm"));
        QVERIFY(error->subtitle().contains(QStringLiteral("100 % du couple moteur")));
    }

    // The map passes through the report's peak-to-peak at the report's own torques, exactly.
    void reliefMapPassesThroughTheReportedValues() {
        const MeshReport plain = defaultMesh({50, 100, 150});
        const MeshReport relieved =
            defaultMesh({50, 100, 150}, {"pinionTipReliefUm=7", "wheelTipReliefUm=7"});
        std::unique_ptr<CurveChart> chart(reliefMapChart(
            {{QStringLiteral("0 µm"), &plain}, {QStringLiteral("7 µm"), &relieved}}));
        const auto curves = curvesOf(*chart);
        QCOMPARE(int(curves.size()), 2);
        const MeshReport* reports[] = {&plain, &relieved};
        for (std::size_t m = 0; m < 2; ++m) {
            QCOMPARE(curves[m]->at(0).x(), 0.0);
            for (const MeshTorque& t : reports[m]->torques) {
                bool found = false;
                for (const QPointF& point : curves[m]->points())
                    if (point.x() == t.torque) {
                        QCOMPARE(point.y(), t.error.peakToPeak * 1e6);
                        found = true;
                    }
                QVERIFY(found);
            }
        }
    }

    // kinevar-cli mesh --plot through kinevar-plot: the three charts of a single mesh, the relief
    // map besides them for a family of reliefs at several torques, and nothing from a plotter
    // that refuses its case.
    void meshPlotWritesTheCharts() {
        const QString folder = scratch(QStringLiteral("mesh_cli"));
        const struct {
            QStringList arguments;
            QStringList suffixes;
        } rows[] = {
            {{}, {"raideur", "ete", "partage"}},
            {{"--vary", "pinionTipReliefUm=0,7", "--torques", "50,100"},
             {"raideur", "ete", "partage", "carte_correction"}},
            {{"--vary", "pinionTipReliefUm=0,7", "--torques", "100"},  // one torque: no map
             {"raideur", "ete", "partage"}},
        };
        int n = 0;
        for (const auto& row : rows) {
            const QString base = folder + QStringLiteral("/nouveau/essai%1").arg(++n);
            const Run run = meshCli(row.arguments + QStringList{"--plot", "-o", base});
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            QStringList drawn = QDir(folder + QStringLiteral("/nouveau"))
                                    .entryList({QStringLiteral("essai%1_*.png").arg(n)});
            QCOMPARE(drawn.size(), row.suffixes.size());
            for (const QString& suffix : row.suffixes) {
                const QString path = base + QLatin1Char('_') + suffix + QStringLiteral(".png");
                QVERIFY2(run.out.contains(path), qPrintable(path));
                const QImage image(path);
                QCOMPARE(image.size(), QSize(1000, 560));
                QVERIFY2(holdsColour(image, palette::pinion), qPrintable(path));
            }
        }
        const QImage map(folder + QStringLiteral("/nouveau/essai2_carte_correction.png"));
        QVERIFY(holdsColour(map, palette::compared[1]));  // the second value's curve

        const QString refusedBase = folder + QStringLiteral("/refus/essai");
        QProcess plotter;
        plotter.start(QStringLiteral(KINEVAR_PLOT),
                      {"--mesh", refusedBase, "--torques", "100", "--set", "pinionYoung=0"});
        QVERIFY(plotter.waitForFinished(60'000));
        QCOMPARE(plotter.exitCode(), 2);
        QVERIFY(QString::fromUtf8(plotter.readAllStandardError()).contains("pinionYoung"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/refus")));
    }

    // The charts are put in place together: a name too long for the last one (the relief map's
    // suffix is the longest) leaves the older charts as they were, and no new one.
    void chartsArePutInPlaceTogether() {
        const QString folder = scratch(QStringLiteral("mesh_together"));
        const QString base = folder + QLatin1Char('/') + QString(236, QLatin1Char('b'));
        const QString older = base + QStringLiteral("_raideur.png");
        {
            QFile file(older);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("older");
        }
        QProcess plotter;
        plotter.start(QStringLiteral(KINEVAR_PLOT),
                      {"--mesh", base, "--torques", "50,100", "--vary", "pinionTipReliefUm=0,7"});
        QVERIFY(plotter.waitForFinished(60'000));
        QCOMPARE(plotter.exitCode(), 1);
        QVERIFY(QString::fromUtf8(plotter.readAllStandardError())
                    .contains(QStringLiteral("_carte_correction.png")));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(older).fileName()});
        QFile file(older);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("older"));
    }
};

QTEST_MAIN(ToothMeshChartsTest)
#include "tooth_mesh_charts_test.moc"
