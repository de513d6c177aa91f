// The chart pages of a run, rendered offscreen as kinevar-plot renders them.
#include <QImage>
#include <QSvgRenderer>
#include <QtTest/QtTest>
#include <cmath>
#include <memory>

#include "mesh/derived_model.h"
#include "model/derive_parameters.h"
#include "plot/chart_files.h"
#include "plot/mesh_model_charts.h"
#include "plot/run_charts.h"
#include "report/result_files.h"
#include "report/run_load_sharing.h"
#include "sim/simulation_run.h"

using namespace kinevar;

namespace {

// The default pair over two turns of 800 steps (22.9 a mesh period, a little more than the fewest
// that give a steady state): start-up overshoot, then the static force.
GearPairCase smallCase() {
    GearPairCase c;
    c.pointsPerTurn = 800;
    deriveParameters(c);
    return c;
}

RunPlot smallRun(bool withCase, MeshModelKind model = MeshModelKind::Classic) {
    GearPairCase c = smallCase();
    c.meshModel = model;
    CapturingSink sink;
    if (runSimulation(DerivedModel(c), sink) != 1) qFatal("the small run failed");
    return makeRunPlot(resultsFromRun(DerivedModel(c), sink.captured),
                       withCase ? std::optional<DerivedModel>(c) : std::nullopt);
}

// The texts written beside points (the harmonics' amplitudes).
QStringList pointLabels(const QChart* chart) {
    QStringList labels;
    for (QAbstractSeries* series : chart->series())
        if (auto* xy = qobject_cast<QXYSeries*>(series); xy && xy->pointLabelsVisible())
            labels << xy->pointLabelsFormat();
    return labels;
}

CurveChart* chartOf(const ChartPage& page, std::size_t index) {
    return static_cast<CurveChart*>(page.views()[index]->chart());
}

// The first n rows of every table: a run that stopped early.
RunResults firstRows(RunResults r, std::size_t n) {
    for (HistoryTable* table : {&r.displacement, &r.velocity, &r.acceleration}) {
        table->time.resize(n);
        for (auto& column : table->values) column.resize(n);
    }
    r.contactForce.resize(n);
    return r;
}

QStringList seriesNames(const ChartPage& page) {
    QStringList names;
    for (ChartView* view : page.views())
        for (QAbstractSeries* series : view->chart()->series()) names << series->name();
    return names;
}

// Pixels of about this colour: a curve drawn in it is on the image.
int pixelsOfColour(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                30)
                ++count;
        }
    return count;
}

QString scratch(const QString& name) {
    QDir dir(QStringLiteral(KINEVAR_TEST_TMP));
    dir.mkpath(name);
    return dir.filePath(name);
}

}  // namespace

class RunChartsTest : public QObject {
    Q_OBJECT

private slots:
    void chartsWithTheCaseHoldTheirSeriesAndReferences() {
        const RunPlot run = smallRun(true);
        std::vector<RunChart> charts = makeRunCharts(run);
        QStringList suffixes;
        for (const RunChart& chart : charts) suffixes << chart.fileSuffix;
        QCOMPARE(suffixes, QStringList({"force", "deflexion", "vitesses", "lateral", "engrenement",
                                        "spectre"}));
        std::vector<std::unique_ptr<ChartPage>> pages;
        for (const RunChart& chart : charts) {
            QVERIFY2(chart.page, qPrintable(chart.fileSuffix));
            pages.emplace_back(chart.page);
        }

        // The static force line sits at 100 N m / (70 mm cos 20 degrees).
        const auto* force = static_cast<CurveChart*>(pages[0]->views()[0]->chart());
        QCOMPARE(int(force->levelSeries().size()), 1);
        const double staticForce = 100.0 / (0.070 * std::cos(20.0 * std::acos(-1.0) / 180.0));
        QVERIFY(std::abs(force->levelSeries()[0]->at(0).y() - staticForce) < 1e-9);
        QVERIFY(force->levelSeries()[0]->name().contains(QStringLiteral("1520.3 N")));

        QVERIFY(seriesNames(*pages[1]).contains(QStringLiteral("Déflexion δ")));
        // The back flanks lie 1.5 mm away from a deflection of a few µm: named, not drawn.
        QVERIFY(seriesNames(*pages[1]).join('|').contains(QStringLiteral("(hors échelle)")));
        QCOMPARE(int(pages[2]->views().size()), 2);
        for (const char* name : {"Pignon", "Moteur", "Roue", "Charge"})
            QVERIFY2(seriesNames(*pages[2]).contains(QString::fromUtf8(name)), name);
        for (const char* name : {"X pignon", "X roue", "Y pignon", "Y roue"})
            QVERIFY2(seriesNames(*pages[3]).contains(QString::fromUtf8(name)), name);
        QVERIFY(seriesNames(*pages[4]).contains(QStringLiteral("k(φ), flancs actifs")));
        QVERIFY(seriesNames(*pages[4]).contains(QStringLiteral("Paire 1 (référence)")));
        QVERIFY(seriesNames(*pages[4]).contains(QStringLiteral("f(δ)")));
        QCOMPARE(int(pages[5]->views().size()), 2);  // force and deflection spectra
    }

    // The mesh model chart of each model: its stiffness wave with the periodic model's levels,
    // and its clearance function, restoring (periodic) or pushing the teeth further apart
    // (classic) beyond the play.
    void meshModelChartsDrawTheModelThatRan() {
        for (MeshModelKind kind : {MeshModelKind::Classic, MeshModelKind::Periodic}) {
            GearPairCase c = smallCase();
            c.meshModel = kind;
            c.singleContactRatio = 0.6;
            const DerivedModel model(c);
            ChartPage page(QStringLiteral("engrenement"), QStringLiteral("Modèle d'engrènement"),
                           meshModelCharts(model));
            QCOMPARE(int(page.views().size()), 3);
            const CurveChart* stiffness = chartOf(page, 0);
            // The subtitle states the model (describeMeshLaw), broken into lines.
            QVERIFY2(stiffness->title().contains(kind == MeshModelKind::Periodic
                                                     ? QStringLiteral("périodique : ρ = 0.600")
                                                     : QStringLiteral("classique : 0.5·kMax")),
                     qPrintable(stiffness->title()));
            const auto levels = stiffness->levelSeries();
            if (kind == MeshModelKind::Periodic) {
                QCOMPARE(int(levels.size()), 3);  // k̄, ρ·kMax, kMax, in 10^8 N/m
                QCOMPARE(levels[0]->at(0).y(), meshStiffnessLevels(model.law()).mean * 1e-8);
                QVERIFY2(levels[0]->name().contains(QStringLiteral("k̄ = 2.507")),
                         qPrintable(levels[0]->name()));
                QCOMPARE(levels[1]->at(0).y(), 0.6 * 3.2);
                QCOMPARE(levels[2]->at(0).y(), 3.2);
            } else {
                QVERIFY(levels.empty());
            }
            // f(δ) at the left end, well past the play: δ + g, or −δ for the classic model.
            const auto* clearance = static_cast<QLineSeries*>(chartOf(page, 2)->series()[0]);
            const QPointF end = clearance->at(0);
            const double play =
                (kind == MeshModelKind::Periodic ? PeriodicLaw::freePlay(c) : 2.0 * c.backlash) *
                1e6;
            QVERIFY(end.x() < -play);
            QCOMPARE(end.y(), kind == MeshModelKind::Periodic ? end.x() + play : -end.x());
        }
    }

    // The spectra of the steady state: the periodic model's tooth passing shows at the mesh
    // orders, named with their amplitudes; the classic model's steady state has nothing there,
    // which the subtitle says from the figures.
    void spectraShowTheMeshHarmonics() {
        for (MeshModelKind kind : {MeshModelKind::Classic, MeshModelKind::Periodic}) {
            const RunPlot run = smallRun(true, kind);
            std::vector<RunChart> charts = makeRunCharts(run);
            std::vector<std::unique_ptr<ChartPage>> pages;
            for (const RunChart& chart : charts) pages.emplace_back(chart.page);
            // The deflection chart names where the back flanks start: the periodic model's free
            // play along the line of action, or the classic model's 2 x backlash.
            QVERIFY2(seriesNames(*pages[1]).join('|').contains(
                         kind == MeshModelKind::Periodic
                             ? QStringLiteral("δ = −g = -700.9 µm : flancs arrière")
                             : QStringLiteral("δ = −2 × jeu = -1501.6 µm : flancs arrière")),
                     qPrintable(seriesNames(*pages[1]).join('|')));
            QCOMPARE(charts[5].title, QStringLiteral("Spectres"));
            const CurveChart* force = chartOf(*charts[5].page, 0);
            const Spectrum& spectrum = run.figures.steady->forceSpectrum;
            const QStringList labels = pointLabels(force);
            QCOMPARE(labels.size(), 5);
            QVERIFY2(labels[0].startsWith(QStringLiteral("H1 : %1").arg(
                         QString::number(spectrum.harmonic(1), 'f', 1))),
                     qPrintable(labels[0]));
            if (kind == MeshModelKind::Periodic) {
                QVERIFY(spectrum.harmonic(1) > 0.01 * spectrum.harmonic(0));
                QVERIFY(force->title().contains(QStringLiteral("Régime établi")));
            } else {
                QVERIFY2(force->title().contains(
                             QStringLiteral("pas d'excitation à la fréquence d'engrènement")),
                         qPrintable(force->title()));
            }
            // Stems from the axis: every other point lies on it, none at order 0 (the mean).
            const auto* stems = static_cast<QLineSeries*>(force->series()[0]);
            QCOMPARE(stems->at(0).y(), 0.0);
            QVERIFY(stems->at(0).x() > 0.0);
            QCOMPARE(stems->at(1).x(), stems->at(0).x());
        }
    }

    // A run too short or too coarse for a steady state: its tab says why, as the figures do.
    void runWithoutSteadyStateHasNoSpectrum_data() {
        QTest::addColumn<int>("pointsPerTurn");
        QTest::addColumn<int>("rows");  // kept from the start; 0: all
        QTest::addColumn<QString>("reason");
        QTest::newRow("a few steps") << 800 << 20 << "ne couvre que 0.79 périodes";
        QTest::newRow("coarse steps") << 400 << 0 << "n'a que 11.43 pas par période";
    }

    void runWithoutSteadyStateHasNoSpectrum() {
        QFETCH(int, pointsPerTurn);
        QFETCH(int, rows);
        QFETCH(QString, reason);
        GearPairCase c = smallCase();
        c.pointsPerTurn = pointsPerTurn;
        deriveParameters(c);
        CapturingSink sink;
        QCOMPARE(runSimulation(DerivedModel(c), sink), 1);
        RunResults results = resultsFromRun(DerivedModel(c), sink.captured);
        if (rows > 0) results = firstRows(results, std::size_t(rows));
        const RunPlot run = makeRunPlot(std::move(results), DerivedModel(c));
        std::vector<RunChart> charts = makeRunCharts(run);
        std::vector<std::unique_ptr<ChartPage>> pages;
        for (const RunChart& chart : charts) pages.emplace_back(chart.page);
        QCOMPARE(charts[5].fileSuffix, QStringLiteral("spectre"));
        QVERIFY(!charts[5].page);
        QVERIFY2(charts[5].missingReason.startsWith(QStringLiteral("Pas de régime établi : ")),
                 qPrintable(charts[5].missingReason));
        QVERIFY2(charts[5].missingReason.contains(reason), qPrintable(charts[5].missingReason));
        QCOMPARE(charts[5].missingReason,
                 QString::fromStdString(run.figures.noSteadyReason) +
                     QStringLiteral(" Pas de spectre sans régime établi."));
    }

    void chartsWithoutTheCaseLeaveOutWhatNeedsIt() {
        std::vector<RunChart> charts = makeRunCharts(smallRun(false));
        std::vector<std::unique_ptr<ChartPage>> pages;
        for (const RunChart& chart : charts) pages.emplace_back(chart.page);
        QVERIFY(charts[0].page && charts[1].page);  // the summary gives the base radii
        QVERIFY(
            static_cast<CurveChart*>(charts[0].page->views()[0]->chart())->levelSeries().empty());
        QVERIFY(!charts[4].page);
        QVERIFY(charts[4].missingReason.contains(QStringLiteral("cas du calcul")));
    }

    // A run of the tooth-geometry model adds its pairs' load sharing before the spectra, opened
    // on its last four mesh periods: over the steady state one pair carries the load, then two,
    // never more for a contact ratio below 2, and each pair's share runs from 0 to all of it.
    // Without the case the page says what it needs; the other models have none.
    void toothGeometryRunShowsItsLoadSharing() {
        const RunPlot run = smallRun(true, MeshModelKind::Geometric);
        std::vector<RunChart> charts = makeRunCharts(run);
        std::vector<std::unique_ptr<ChartPage>> pages;
        QStringList suffixes;
        for (const RunChart& chart : charts) {
            pages.emplace_back(chart.page);
            suffixes << chart.fileSuffix;
        }
        QCOMPARE(suffixes, QStringList({"force", "deflexion", "vitesses", "lateral", "engrenement",
                                        "partage_charge", "spectre"}));
        QCOMPARE(charts[5].title, QStringLiteral("Partage de charge"));
        QVERIFY(charts[5].page);
        QCOMPARE(int(charts[5].page->views().size()), 2);
        const CurveChart* shares = chartOf(*charts[5].page, 0);
        const CurveChart* count = chartOf(*charts[5].page, 1);
        QCOMPARE(seriesNames(*charts[5].page).mid(0, 2),
                 QStringList({"Paires 1, 3, 5…", "Paires 2, 4, 6…"}));

        // Time in ms; the view ends with the run and spans four mesh periods of 60 / (35 x 2000) s.
        const double end = run.results->displacement.time.back() * 1000.0;
        const double span = 4.0 * 60.0 / (35.0 * 2000.0) * 1000.0;
        for (const CurveChart* chart : {shares, count}) {
            const auto* x = static_cast<QValueAxis*>(chart->axes(Qt::Horizontal)[0]);
            QVERIFY(std::abs(x->max() - end) < 1e-9 * end);
            QVERIFY(std::abs(x->min() - (end - span)) < 1e-9 * end);
        }
        const auto sharing = runLoadSharing(*run.results, *run.model);
        QVERIFY(sharing && run.figures.steady);
        const std::size_t from = run.figures.steady->window.firstRow - 1;  // rows from row 1
        int fewest = 9, most = 0;
        double highest = 0.0, lowest = 1.0;
        for (std::size_t row = from; row < sharing->loadedPairs.size(); ++row) {
            fewest = std::min(fewest, sharing->loadedPairs[row]);
            most = std::max(most, sharing->loadedPairs[row]);
            highest = std::max(highest, sharing->shares[0][row]);
            lowest = std::min(lowest, sharing->shares[0][row]);
        }
        QCOMPARE(fewest, 1);
        QCOMPARE(most, 2);
        QCOMPARE(highest, 1.0);
        QCOMPARE(lowest, 0.0);
        // The reference: the pairs in contact on average, the contact ratio.
        QVERIFY2(count->levelSeries()[0]->name().startsWith(QStringLiteral("ε = 1.")),
                 qPrintable(count->levelSeries()[0]->name()));

        std::vector<RunChart> withoutCase = makeRunCharts(makeRunPlot(*run.results, std::nullopt));
        std::vector<std::unique_ptr<ChartPage>> others;
        for (const RunChart& chart : withoutCase) others.emplace_back(chart.page);
        QCOMPARE(withoutCase[5].fileSuffix, QStringLiteral("partage_charge"));
        QVERIFY(!withoutCase[5].page);
        QVERIFY(withoutCase[5].missingReason.contains(QStringLiteral("cas du calcul")));

        for (const RunChart& chart : makeRunCharts(smallRun(true, MeshModelKind::Periodic))) {
            others.emplace_back(chart.page);
            QVERIFY(chart.fileSuffix != QStringLiteral("partage_charge"));
        }
    }

    // Operating radii at the tip radii: without the case, no base radii, so no deflection.
    void filesOfATipContactRunHaveNoDeflectionChart() {
        const RunResults results =
            readResultFiles(std::string(KINEVAR_TEST_DATA) + "/golden/tips160");
        std::vector<RunChart> charts = makeRunCharts(makeRunPlot(results, std::nullopt));
        std::vector<std::unique_ptr<ChartPage>> pages;
        for (const RunChart& chart : charts) pages.emplace_back(chart.page);
        QCOMPARE(charts[1].fileSuffix, QStringLiteral("deflexion"));
        QVERIFY(!charts[1].page);
        QVERIFY(charts[1].missingReason.contains(QStringLiteral("rayons de base")));
    }

    void filesAreImagesOfTheExpectedSizeShowingTheirCurves() {
        const QString folder = scratch(QStringLiteral("run_charts_png"));
        const WrittenCharts written =
            writeRunCharts(smallRun(true), folder, QStringLiteral("essai"), ImageFormat::Png);
        QCOMPARE(written.paths.size(), 7);                      // six charts and the figures
        const int heights[] = {600, 600, 880, 600, 1160, 880};  // one, two or three charts high
        for (int i = 0; i < 6; ++i) {
            const QImage image(written.paths[i]);
            QVERIFY2(!image.isNull(), qPrintable(written.paths[i]));
            QCOMPARE(image.size(), QSize(kExportWidth, heights[i]));
        }
        QVERIFY(written.paths[5].endsWith(QStringLiteral("essai_spectre.png")));
        const QImage force(written.paths[0]);
        QVERIFY(pixelsOfColour(force, QColor(31, 119, 180)) > 500);  // the force curve
        QVERIFY(pixelsOfColour(force, QColor(214, 39, 40)) > 300);   // the static force
        QVERIFY(written.paths[6].endsWith(QStringLiteral("essai_chiffres.txt")));
        QFile figures(written.paths[6]);
        QVERIFY(figures.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(figures.readAll()).contains(QStringLiteral("Facteur dynamique")));
    }

    void svgFilesAreVectorImagesWithTheirTitles() {
        const QString folder = scratch(QStringLiteral("run_charts_svg"));
        const WrittenCharts written =
            writeRunCharts(smallRun(false), folder, QStringLiteral("essai"), ImageFormat::Svg);
        QCOMPARE(written.paths.size(), 6);  // no mesh model without the case
        QSvgRenderer svg(written.paths[0]);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(0, 0, kExportWidth, 600));
        QFile file(written.paths[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("Force de contact dynamique")));
        QVERIFY(text.contains(QStringLiteral("<polyline")));
    }

    // A long run is drawn with a few points per pixel column, its peak kept; zooming into a
    // stretch of time draws every point there and fits the force axis to it.
    void longSeriesAreDecimatedAndZoomRefitsTheAxis() {
        RunResults results;
        const std::size_t rows = 300'000;
        results.summary.contactRatio = 1.5;
        results.summary.pressureAngleDeg = 20.0;
        results.summary.pinionPitchRadiusMm = 70.0;
        results.summary.wheelPitchRadiusMm = 80.0;
        results.pinionTeeth = 35;
        results.wheelTeeth = 40;
        for (HistoryTable* table :
             {&results.displacement, &results.velocity, &results.acceleration}) {
            const std::size_t n = table == &results.displacement ? rows + 1 : rows;
            for (std::size_t k = 0; k < n; ++k) table->time.push_back(double(k) * 1e-6);
            for (auto& column : table->values) column.assign(n, 0.0);
        }
        for (std::size_t k = 0; k < rows; ++k)
            results.contactForce.push_back(1520.0 + 10.0 * std::sin(double(k) * 0.05));
        results.contactForce[200'000] = 2814.0;

        std::vector<RunChart> charts = makeRunCharts(makeRunPlot(results, std::nullopt));
        std::vector<std::unique_ptr<ChartPage>> pages;
        for (const RunChart& chart : charts) pages.emplace_back(chart.page);
        auto* force = static_cast<CurveChart*>(pages[0]->views()[0]->chart());
        auto* curve = static_cast<QLineSeries*>(force->series()[0]);
        auto* yAxis = static_cast<QValueAxis*>(force->axes(Qt::Vertical)[0]);

        QVERIFY(curve->count() < 2600);
        double highest = 0.0;
        for (const QPointF& point : curve->points()) highest = std::max(highest, point.y());
        QCOMPARE(highest, 2814.0);
        QVERIFY(yAxis->max() >= 2814.0);

        force->setXRange(10.0, 11.0);    // ms: 1001 rows, no peak
        QCOMPARE(curve->count(), 1003);  // and one point beyond each end
        QVERIFY(yAxis->max() < 1600.0 && yAxis->min() > 1450.0);

        force->resetZoom();
        QVERIFY(yAxis->max() >= 2814.0);
        QVERIFY(curve->count() < 2600);
    }
};

QTEST_MAIN(RunChartsTest)
#include "run_charts_test.moc"
