// The K_v chart: what it holds for plain data, its data read back from a sweep's files exactly
// as the sweep had it, and the image that kinevar-cli sweep --plot writes through kinevar-plot.
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QProcess>
#include <QScatterSeries>
#include <QValueAxis>
#include <QtTest/QtTest>
#include <cmath>
#include <limits>
#include <memory>

#include "caseio/case_input.h"
#include "chart_test_support.h"
#include "model/derive_parameters.h"
#include "plot/kv_chart.h"
#include "plot/kv_chart_file.h"
#include "plot/palette.h"
#include "sweep/sweep_files.h"

using namespace kinevar;
using kinevar::test::scratch;
using kinevar::test::seriesOf;

namespace {

// The line of a curve, by its index in the data.
QLineSeries* curveLine(QChart& chart, int index) {
    for (QLineSeries* line : seriesOf<QLineSeries>(chart))
        if (line->property(kKvCurveProperty) == index) return line;
    return nullptr;
}

QStringList crossingNames(QChart& chart) {
    QStringList names;
    for (QScatterSeries* label : seriesOf<QScatterSeries>(chart))
        if (label->pointLabelsVisible()) names << label->pointLabelsFormat();
    return names;
}

KvChartData singleCurve(const QString& direction) {
    KvChartData d;
    d.fromRpm = 300.0;
    d.toRpm = 10000.0;
    d.curveLabels = {QString()};
    d.curves = {{QString(), direction, {300, 1000, 3000}, {1.2, 2.5, 1.1}, {0.0, 0.0, 0.0}}};
    return d;
}

int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

}  // namespace

class KvChartTest : public QObject {
    Q_OBJECT

private slots:
    void chartOfPlainData() {
        KvChartData d;
        d.varyName = QStringLiteral("motorTorque");
        d.fromRpm = 300.0;
        d.toRpm = 10000.0;
        d.curveLabels = {QStringLiteral("80"), QStringLiteral("100")};
        d.curves = {{QStringLiteral("80"),
                     QStringLiteral("up"),
                     {300, 1000, 3000},
                     {1.2, 2.5, 1.1},
                     {0.0, 0.2, 0.0}},
                    {QStringLiteral("80"),
                     QStringLiteral("down"),
                     {300, 1000, 3000},
                     {1.2, 2.6, 1.1},
                     {0.0, 0.3, 0.0}},
                    {QStringLiteral("100"),
                     QStringLiteral("up"),
                     {300, 1000, 3000},
                     {1.3, 2.0, 1.2},
                     {0.0, 0.0, 0.0}}};
        // The second curve shares the first's crossing of mode 8; mode 5 is out of range.
        d.crossings = {{0, 8, 1, 1500.0, true, 1400.0, 1600.0, 1450.0, 0.7},
                       {1, 8, 1, 1500.0, true, 1400.0, 1600.0, 1450.0, 0.7},
                       {0, 5, 1, 20000.0, false},
                       {1, 4, 2, 800.0, false}};
        std::unique_ptr<QChart> chart(makeKvChart(d));

        QStringList names;
        for (QLineSeries* line : seriesOf<QLineSeries>(*chart))
            if (line->property(kKvCurveProperty).isValid()) names << line->name();
        QCOMPARE(names, QStringList({"80, montée", "80, descente", "100, montée"}));
        // Speeds on a logarithmic axis, labelled in rev/min.
        auto* x = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
        QVERIFY(x);
        QVERIFY(x->categoriesLabels().contains(QStringLiteral("300")));
        QVERIFY(x->categoriesLabels().contains(QStringLiteral("1000")));
        QVERIFY(x->categoriesLabels().contains(QStringLiteral("10000")));
        QCOMPARE(curveLine(*chart, 0)->at(1).x(), 3.0);  // log10(1000)

        // One shaded range around the separated point at 1000, half-way to its neighbours.
        const auto shaded = seriesOf<QAreaSeries>(*chart);
        QCOMPARE(int(shaded.size()), 1);
        QCOMPARE(std::pow(10.0, shaded[0]->lowerSeries()->at(0).x()), 650.0);
        QCOMPARE(std::pow(10.0, shaded[0]->lowerSeries()->at(1).x()), 2000.0);

        // Crossings named by mode and order, each once, only inside the sweep.
        QCOMPARE(crossingNames(*chart), QStringList({"4/2", "8/1"}));
    }

    // Each crossing: a bar over the band its mode spans from single to double contact, its name
    // and a dotted line at its damped speed, all in the colour of the legend's rule; a mode that
    // does not oscillate once damped gets no line.
    void crossingsShowTheirBandAndDampedSpeedInTheColourOfTheRule() {
        KvChartData d = singleCurve(QStringLiteral("up"));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        d.crossings = {{0, 8, 1, 5540.0, true, 4920.0, 6234.0, 5212.0, 0.699},
                       {0, 6, 1, 3641.0, false, 3619.0, 3654.0, 3625.0, 0.027},
                       {0, 5, 1, 3413.0, false, 3413.0, 3413.0, 3413.0, 0.0},
                       {0, 3, 1, 807.0, false, 805.0, 808.0, nan, 0.009}};
        std::unique_ptr<QChart> chart(makeKvChart(d));
        const struct {
            int mode;
            QColor colour;
            bool line;
        } expected[] = {{8, palette::reference, true},
                        {6, palette::secondReference, true},
                        {5, QColor(175, 175, 175), true},
                        {3, palette::secondReference, false}};
        for (const auto& e : expected) {
            const KvCrossing& c =
                *std::find_if(d.crossings.begin(), d.crossings.end(),
                              [&](const KvCrossing& x) { return x.mode == e.mode; });
            // The bar: a horizontal line from the single- to the double-contact speed.
            QLineSeries* bar = nullptr;
            QLineSeries* line = nullptr;
            for (QLineSeries* series : seriesOf<QLineSeries>(*chart)) {
                if (series->count() != 2 || series->property(kKvCurveProperty).isValid()) continue;
                const QPointF a = series->at(0), b = series->at(1);
                if (a.y() == b.y() &&
                    std::fabs(std::pow(10.0, a.x()) - std::min(c.singleSpeedRpm, c.maxSpeedRpm)) <
                        0.02 * c.speedRpm)
                    bar = series;
                if (a.x() == b.x() && std::fabs(std::pow(10.0, a.x()) - c.dampedSpeedRpm) < 1e-6)
                    line = series;
            }
            QVERIFY2(bar, qPrintable(QString::number(e.mode)));
            QCOMPARE(QColor(bar->pen().color().rgb()), e.colour);
            QCOMPARE(line != nullptr, e.line);
            if (line) QCOMPARE(line->pen().color(), e.colour);
        }
        // The legend names each rule once, with the threshold it applies.
        QStringList legend;
        for (QLineSeries* series : seriesOf<QLineSeries>(*chart))
            if (!series->name().isEmpty() && !series->property(kKvCurveProperty).isValid())
                legend << series->name();
        QCOMPARE(legend.size(), 3);
        QCOMPARE(legend, QStringList({"engrènement ≥ 10 %", "engrènement entre 0 et 10 %",
                                      "engrènement nul"}));
    }

    // Crossings on one speed or close by are stacked in rows (up to six), so that their names
    // never overlap, above the curves.
    void crossingNamesNeverOverlap() {
        KvChartData d = singleCurve(QStringLiteral("up"));
        for (int mode = 3; mode <= 8; ++mode)  // six names on almost one speed
            d.crossings.push_back({0, mode, 1, 1300.0 + mode, true, 1290.0, 1310.0, 1300.0, 0.3});
        QChartView view(makeKvChart(d));  // the view owns the chart
        QChart* chart = view.chart();
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        std::vector<QPointF> anchors;
        for (QScatterSeries* label : seriesOf<QScatterSeries>(*chart))
            if (label->pointLabelsVisible())
                anchors.push_back(chart->mapToPosition(label->at(0), label));
        QCOMPARE(int(anchors.size()), 6);
        for (std::size_t i = 0; i < anchors.size(); ++i)
            for (std::size_t j = i + 1; j < anchors.size(); ++j)
                QVERIFY(std::fabs(anchors[i].y() - anchors[j].y()) >= 12.0 ||
                        std::fabs(anchors[i].x() - anchors[j].x()) >= 30.0);
        // All of them above the curves.
        const qreal curveTop = chart->mapToPosition({3.0, 2.5}, curveLine(*chart, 0)).y();
        for (const QPointF& anchor : anchors) QVERIFY(anchor.y() < curveTop);
    }

    // Up and down read apart: other colour, dashed line, and the subtitle names only the
    // directions there are.
    void directionsDifferInColourAndLineAndTheTitleNamesOnlyThoseDrawn() {
        KvChartData both = singleCurve(QStringLiteral("up"));
        both.curves.push_back(both.curves.front());
        both.curves.back().direction = QStringLiteral("down");
        std::unique_ptr<QChart> chart(makeKvChart(both));
        QLineSeries* up = curveLine(*chart, 0);
        QLineSeries* down = curveLine(*chart, 1);
        QCOMPARE(up->pen().style(), Qt::SolidLine);
        QCOMPARE(down->pen().style(), Qt::DashLine);
        QVERIFY(colourDistance(up->pen().color(), down->pen().color()) > 150);
        QVERIFY(chart->title().contains(QStringLiteral("descente en tirets")));

        const struct {
            const char* direction;
            const char* says;
        } alone[] = {{"up", "montée"}, {"down", "descente"}, {"static", "déformée statique"}};
        for (const auto& a : alone) {
            std::unique_ptr<QChart> one(makeKvChart(singleCurve(QString::fromUtf8(a.direction))));
            QVERIFY2(one->title().contains(QString::fromUtf8(a.says)), a.direction);
            if (QLatin1String(a.direction) != QLatin1String("down"))
                QVERIFY2(!one->title().contains(QStringLiteral("descente")), a.direction);
        }
    }

    // Flagged points are ringed where they are drawn; a failed one, without K_v, on the axis.
    void flaggedPointsAreMarked() {
        KvChartData d = singleCurve(QStringLiteral("up"));
        d.flagged = {{0, QStringLiteral("up"), 1000.0, 2.5, QStringLiteral("non convergé")},
                     {0, QStringLiteral("up"), 2000.0, std::numeric_limits<double>::quiet_NaN(),
                      QStringLiteral("en échec")}};
        std::unique_ptr<QChart> chart(makeKvChart(d));
        QScatterSeries* marks = nullptr;
        for (QScatterSeries* series : seriesOf<QScatterSeries>(*chart))
            if (series->name().startsWith(QStringLiteral("Point signalé"))) marks = series;
        QVERIFY(marks);
        QCOMPARE(marks->count(), 2);
        QCOMPARE(marks->at(0), QPointF(3.0, 2.5));
        const auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
        QCOMPARE(marks->at(1).y(), y->min());
    }

    void subharmonicPointsAreMarkedByTheirPeriod() {
        KvChartData d;
        d.fromRpm = 300.0;
        d.toRpm = 3000.0;
        d.curveLabels = {QString()};
        d.curves = {{QString(),
                     QStringLiteral("up"),
                     {300, 1000, 3000},
                     {1.2, 2.5, 1.1},
                     {0, 0, 0},
                     {1, 2, 2}},
                    {QString(),
                     QStringLiteral("down"),
                     {300, 1000, 3000},
                     {1.2, 2.6, 1.1},
                     {0, 0, 0},
                     {0, 3, 1}}};
        std::unique_ptr<QChart> chart(makeKvChart(d));
        QStringList names;
        QList<QPointF> points;
        for (QScatterSeries* series : seriesOf<QScatterSeries>(*chart))
            if (!series->name().isEmpty()) {
                names << series->name();
                points << series->points();
            }
        QCOMPARE(names, QStringList({"Réponse sous-harmonique : période de 2 engrènements",
                                     "Réponse sous-harmonique : période de 3 engrènements"}));
        QCOMPARE(points, QList<QPointF>({{3.0, 2.5}, {std::log10(3000.0), 1.1}, {3.0, 2.6}}));
    }

    void dataReadBackFromTheFilesIsTheSweeps() {
        GearPairCase c;
        c.meshModel = MeshModelKind::Periodic;
        deriveParameters(c);
        SweepPlan plan;
        plan.settings.fromRpm = 3000.0;
        plan.settings.toRpm = 4000.0;
        plan.settings.count = 3;
        plan.settings.directions = SweepDirections::Down;
        // Too few turns to settle within so tight a tolerance: every point is flagged.
        plan.settings.maxWindows = 3;
        plan.settings.tolerance = 1e-12;
        plan.baseCase = c;
        plan.curves.push_back(prepareSweepCurve(DerivedModel(c), plan.settings));
        const SweepResult result = runSweep(plan);
        const QString base = scratch(QStringLiteral("kv_read")) + QStringLiteral("/b");
        writeSweepFiles(base.toStdString(), plan, result);

        const KvChartData expected = kvChartData(plan, result);
        const KvChartData read = readKvChartData(base);
        QCOMPARE(read.logarithmic, true);
        QCOMPARE(read.fromRpm, 3000.0);
        QCOMPARE(int(read.curves.size()), 1);
        QCOMPARE(read.curves[0].direction, QStringLiteral("down"));
        QCOMPARE(read.curves[0].speedRpm, expected.curves[0].speedRpm);  // to the last bit
        QCOMPARE(read.curves[0].kv, expected.curves[0].kv);
        QCOMPARE(read.curves[0].separated, expected.curves[0].separated);
        QCOMPARE(read.curves[0].periodMeshes, expected.curves[0].periodMeshes);
        QCOMPARE(int(read.crossings.size()), int(expected.crossings.size()));
        QVERIFY(!read.crossings.empty());  // the refinement's crossings, 3413 rpm and up
        for (std::size_t i = 0; i < read.crossings.size(); ++i) {
            QCOMPARE(read.crossings[i].speedRpm, expected.crossings[i].speedRpm);
            QCOMPARE(read.crossings[i].critical, expected.crossings[i].critical);
            QCOMPARE(read.crossings[i].singleSpeedRpm, expected.crossings[i].singleSpeedRpm);
            QCOMPARE(read.crossings[i].maxSpeedRpm, expected.crossings[i].maxSpeedRpm);
            QCOMPARE(read.crossings[i].meshShare, expected.crossings[i].meshShare);
            const double damped = expected.crossings[i].dampedSpeedRpm;
            QVERIFY(std::isnan(damped) ? std::isnan(read.crossings[i].dampedSpeedRpm)
                                       : read.crossings[i].dampedSpeedRpm == damped);
        }
        QCOMPARE(int(read.flagged.size()), int(expected.flagged.size()));
        QCOMPARE(int(read.flagged.size()), int(read.curves[0].speedRpm.size()));
        for (std::size_t i = 0; i < read.flagged.size(); ++i) {
            QCOMPARE(read.flagged[i].speedRpm, expected.flagged[i].speedRpm);
            QCOMPARE(read.flagged[i].why, expected.flagged[i].why);
            QCOMPARE(read.flagged[i].kv, expected.flagged[i].kv);
            QCOMPARE(read.flagged[i].why, QStringLiteral("non convergé"));
        }

        QFile::remove(base + QStringLiteral("_sweep.json"));
        QVERIFY_THROWS_EXCEPTION(SweepFileError, readKvChartData(base));
    }

    // A family over an input the standard does not read (a tip relief from class 6 on) draws one
    // set of ISO curves, named without a value; one over an input it reads (a face width) draws
    // one set per value. The crossing bars are named after the tooth-geometry model's own levels.
    // The same holds for the data read back from the sweep's files.
    void isoCurvesAreDrawnOncePerDistinctRating() {
        struct Row {
            const char* key;
            double values[2];
            int ratings;
        };
        for (const Row& row :
             {Row{"pinionTipReliefUm", {0.0, 10.0}, 1}, Row{"pinionWidthMm", {20.0, 30.0}, 2}}) {
            SweepPlan plan;
            plan.settings.fromRpm = 3000.0;
            plan.settings.toRpm = 4000.0;
            plan.settings.count = 2;
            plan.settings.directions = SweepDirections::Down;
            plan.settings.maxWindows = 3;
            plan.varyKey = row.key;
            for (double value : row.values) {
                GearPairCase c;
                c.meshModel = MeshModelKind::Geometric;
                applySetting(c, std::string(row.key) + "=" + std::to_string(value));
                deriveParameters(c);
                plan.baseCase = c;
                plan.curves.push_back(
                    prepareSweepCurve(DerivedModel(c), plan.settings, std::to_string(value)));
            }
            const SweepResult result = runSweep(plan);
            const QString base = scratch(QStringLiteral("kv_iso")) + QStringLiteral("/") +
                                 QString::fromLatin1(row.key);
            writeSweepFiles(base.toStdString(), plan, result);
            for (const KvChartData& d : {kvChartData(plan, result), readKvChartData(base)}) {
                QCOMPARE(int(d.iso.size()), row.ratings);
                QCOMPARE(d.crossingBand, QStringLiteral("de k min à k max"));
                std::unique_ptr<QChart> chart(makeKvChart(d));
                QStringList limited;
                for (QLineSeries* line : seriesOf<QLineSeries>(*chart))
                    if (line->name().startsWith(QStringLiteral("ISO cl. 6 limité")))
                        limited << line->name();
                if (row.ratings == 1)
                    QCOMPARE(limited, QStringList{QStringLiteral("ISO cl. 6 limité")});
                else
                    QCOMPARE(limited.size(), 2);
            }
        }
    }

    void sweepPlotWritesTheChart() {
        const QString folder = scratch(QStringLiteral("kv_cli"));
        for (const char* format : {"png", "svg"}) {
            const QString base = folder + QStringLiteral("/nouveau/essai");
            QProcess process;
            process.start(QStringLiteral(KINEVAR_CLI),
                          {"sweep", "--from", "1500", "--to", "2500", "--count", "3", "--no-refine",
                           "--plot", "-o", base, "--format", format});
            QVERIFY(process.waitForFinished(120'000));
            const QString err = QString::fromUtf8(process.readAllStandardError());
            QVERIFY2(process.exitCode() == 0, qPrintable(err));
            const QString path = base + QStringLiteral("_kv.") + QString::fromUtf8(format);
            QVERIFY2(QString::fromUtf8(process.readAllStandardOutput()).contains(path),
                     qPrintable(path));
            QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
        }
        const QImage image(folder + QStringLiteral("/nouveau/essai_kv.png"));
        QCOMPARE(image.size(), QSize(1000, 700));

        QProcess missing;
        missing.start(QStringLiteral(KINEVAR_PLOT), {"--sweep", folder + QStringLiteral("/none")});
        QVERIFY(missing.waitForFinished(60'000));
        QCOMPARE(missing.exitCode(), 2);
        QVERIFY(QString::fromUtf8(missing.readAllStandardError()).contains(QStringLiteral("none")));
    }
};

QTEST_MAIN(KvChartTest)
#include "kv_chart_test.moc"
