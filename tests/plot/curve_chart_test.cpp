// Zooming a chart and coming back to the full view never gives an axis more ticks than a handful,
// whatever the data: Qt lays the ticks out synchronously, one item each, from the axis's range
// and tick interval as they are at every moment, so a step left from a zoom or a step too small
// for the magnitude of the range would hang the window.
#include <QValueAxis>
#include <QtTest/QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "model/derive_parameters.h"
#include "plot/chart_page.h"
#include "plot/run_charts.h"
#include "sim/simulation_run.h"

using namespace kinevar;

namespace {

constexpr int kTickLimit = 30;

// The ticks Qt lays out for an axis in its dynamic mode, counted the way it places them; a step
// that no longer moves the value counts as the limit.
int laidOutTicks(const QValueAxis& axis) {
    const double interval = axis.tickInterval();
    const double first =
        axis.tickAnchor() - std::floor((axis.tickAnchor() - axis.min()) / interval) * interval;
    int count = 0;
    for (double value = first; value <= axis.max() && count < kTickLimit + 1; ++count) {
        const double next = value + interval;
        if (!(next > value)) return kTickLimit + 1;
        value = next;
    }
    return count;
}

// The most ticks any axis of the page had at any moment, from now on.
class TickWatch {
public:
    explicit TickWatch(const ChartPage& page) {
        for (ChartView* view : page.views())
            for (QAbstractAxis* abstract : view->chart()->axes()) {
                auto* axis = static_cast<QValueAxis*>(abstract);
                const auto check = [this, axis] { most = std::max(most, laidOutTicks(*axis)); };
                QObject::connect(axis, &QValueAxis::minChanged, check);
                QObject::connect(axis, &QValueAxis::maxChanged, check);
                QObject::connect(axis, &QValueAxis::tickIntervalChanged, check);
            }
    }
    int most = 0;
};

QValueAxis* axis(const ChartPage& page, Qt::Orientation orientation) {
    return static_cast<QValueAxis*>(page.views()[0]->chart()->axes(orientation)[0]);
}

using PageMaker = std::function<ChartPage*()>;

// The force chart of the default case, as the results window shows it after "Calculer".
ChartPage* defaultForcePage() {
    static const RunPlot run = [] {
        GearPairCase c;
        deriveParameters(c);
        CapturingSink sink;
        if (runSimulation(DerivedModel(c), sink) != 1) qFatal("the default run failed");
        return makeRunPlot(resultsFromRun(DerivedModel(c), sink.captured), DerivedModel(c));
    }();
    std::vector<RunChart> charts = makeRunCharts(run);
    for (std::size_t i = 1; i < charts.size(); ++i) delete charts[i].page;
    return charts[0].page;
}

// One curve y(t) over 0 to 60 ms.
PageMaker curvePage(std::function<double(double)> y) {
    return [y] {
        auto t = std::make_shared<std::vector<double>>();
        auto values = std::make_shared<std::vector<double>>();
        for (int i = 0; i <= 6000; ++i) {
            t->push_back(0.01 * i);
            values->push_back(y(t->back()));
        }
        auto* chart = new CurveChart(QStringLiteral("Essai"), QStringLiteral("Temps [ms]"),
                                     QStringLiteral("Force [N]"));
        chart->addCurve(QStringLiteral("y"), t, values, {Qt::blue});
        chart->finish();
        return new ChartPage(QStringLiteral("essai"), QStringLiteral("Essai"), {chart});
    };
}

}  // namespace

Q_DECLARE_METATYPE(PageMaker)

class CurveChartTest : public QObject {
    Q_OBJECT

private slots:
    void zoomAndFullViewKeepTicksBounded_data() {
        QTest::addColumn<PageMaker>("makePage");
        QTest::addColumn<double>("zoomMin");
        QTest::addColumn<double>("zoomMax");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("default run, steady tail") << PageMaker(defaultForcePage) << 55.0 << 60.0;
        QTest::newRow("default run, 1e-14 ms")
            << PageMaker(defaultForcePage) << 59.99999999999999 << 60.0;
        QTest::newRow("ripple of 1e-13 N")
            << curvePage([](double t) { return 1520.0 + 1e-13 * std::sin(t); }) << 40.0 << 41.0;
        QTest::newRow("NaN from 30 ms")
            << curvePage([nan](double t) { return t < 30.0 ? 100.0 * t : nan; }) << 20.0 << 50.0;
        QTest::newRow("blown up to 1e308")
            << curvePage([](double t) { return t < 30.0 ? 1.0 : -1e308 * std::cos(t); }) << 29.0
            << 31.0;
        QTest::newRow("denormal") << curvePage([](double t) { return 4.9e-324 * (t > 20.0); })
                                  << 10.0 << 30.0;
    }

    // A drag over a stretch of time (the rubber band sets the time axis), then "Vue entière".
    void zoomAndFullViewKeepTicksBounded() {
        QFETCH(PageMaker, makePage);
        QFETCH(double, zoomMin);
        QFETCH(double, zoomMax);
        const std::unique_ptr<ChartPage> page(makePage());
        QValueAxis* time = axis(*page, Qt::Horizontal);
        QValueAxis* value = axis(*page, Qt::Vertical);
        const double fullMin = time->min(), fullMax = time->max();
        const double fullYMin = value->min(), fullYMax = value->max();
        const TickWatch watch(*page);

        time->setRange(zoomMin, zoomMax);
        QVERIFY2(watch.most <= kTickLimit, qPrintable(QString::number(watch.most)));
        QVERIFY(time->max() - time->min() >= 1e-4 * (fullMax - fullMin));  // no deeper than that
        QVERIFY(std::isfinite(value->min()) && value->min() < value->max());
        page->resetZoom();
        QVERIFY2(watch.most <= kTickLimit, qPrintable(QString::number(watch.most)));
        QCOMPARE(time->min(), fullMin);
        QCOMPARE(time->max(), fullMax);
        QCOMPARE(value->min(), fullYMin);
        QCOMPARE(value->max(), fullYMax);
    }
};

QTEST_MAIN(CurveChartTest)
#include "curve_chart_test.moc"
