// The chart pages of a run, rendered offscreen as kinevar-plot renders them.
#include <QImage>
#include <QSvgRenderer>
#include <QtTest/QtTest>
#include <cmath>
#include <memory>

#include "model/derive_parameters.h"
#include "plot/chart_files.h"
#include "plot/run_charts.h"
#include "report/result_files.h"
#include "sim/simulation_run.h"

using namespace kinevar;

namespace {

// The default pair over two turns of 500 steps: start-up overshoot, then the static force.
GearPairCase smallCase() {
    GearPairCase c;
    c.pointsPerTurn = 500;
    deriveParameters(c);
    return c;
}

RunPlot smallRun(bool withCase) {
    const GearPairCase c = smallCase();
    CapturingSink sink;
    if (runSimulation(c, sink) != 1) qFatal("the small run failed");
    return makeRunPlot(resultsFromRun(c, sink.captured),
                       withCase ? std::optional<GearPairCase>(c) : std::nullopt);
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
        QCOMPARE(suffixes,
                 QStringList({"force", "deflexion", "vitesses", "lateral", "engrenement"}));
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
        QVERIFY(seriesNames(*pages[4]).contains(QStringLiteral("Rigidité d'engrènement")));
        QVERIFY(seriesNames(*pages[4]).contains(QStringLiteral("Paire 1 (référence)")));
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
        QCOMPARE(written.paths.size(), 6);  // five charts and the figures
        for (int i = 0; i < 5; ++i) {
            const QImage image(written.paths[i]);
            QVERIFY2(!image.isNull(), qPrintable(written.paths[i]));
            const bool stacked = written.paths[i].contains(QStringLiteral("vitesses")) ||
                                 written.paths[i].contains(QStringLiteral("engrenement"));
            QCOMPARE(image.size(), QSize(kExportWidth, stacked ? 880 : 600));
        }
        const QImage force(written.paths[0]);
        QVERIFY(pixelsOfColour(force, QColor(31, 119, 180)) > 500);  // the force curve
        QVERIFY(pixelsOfColour(force, QColor(214, 39, 40)) > 300);   // the static force
        QVERIFY(written.paths[5].endsWith(QStringLiteral("essai_chiffres.txt")));
        QFile figures(written.paths[5]);
        QVERIFY(figures.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(figures.readAll()).contains(QStringLiteral("Facteur dynamique")));
    }

    void svgFilesAreVectorImagesWithTheirTitles() {
        const QString folder = scratch(QStringLiteral("run_charts_svg"));
        const WrittenCharts written =
            writeRunCharts(smallRun(false), folder, QStringLiteral("essai"), ImageFormat::Svg);
        QCOMPARE(written.paths.size(), 5);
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
