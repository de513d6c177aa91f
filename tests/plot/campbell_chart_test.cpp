// The Campbell diagram: what the chart holds for plain data, the diagram of the default case, and
// the file that kinevar-cli modes --plot writes through kinevar-plot.
#include <QAreaSeries>
#include <QImage>
#include <QLineSeries>
#include <QProcess>
#include <QScatterSeries>
#include <QValueAxis>
#include <QtTest/QtTest>
#include <memory>

#include "chart_test_support.h"
#include "model/derive_parameters.h"
#include "plot/campbell_chart.h"

using namespace kinevar;
using kinevar::test::scratch;
using kinevar::test::seriesOf;

namespace {

QScatterSeries* namedScatter(QChart& chart, const QString& start) {
    for (QScatterSeries* series : seriesOf<QScatterSeries>(chart))
        if (series->name().startsWith(start)) return series;
    return nullptr;
}

}  // namespace

class CampbellChartTest : public QObject {
    Q_OBJECT

private slots:
    void chartOfPlainData() {
        CampbellDiagram d;
        d.pinionTeeth = 20.0;
        d.modes = {{2, 900.0, 1000.0, 1100.0, 0.6, QStringLiteral("torsion engrènement")},
                   {3, 2000.0, 2000.0, 2000.0, 0.0, QStringLiteral("flexion Y roue")}};
        d.crossings = {{2, 1, 3000.0, 1000.0, true},
                       {2, 2, 1500.0, 1000.0, true},
                       {3, 1, 6000.0, 2000.0, false}};
        d.caseSpeedRpm = 1200.0;
        std::unique_ptr<QChart> chart(makeCampbellChart(d));

        // One band per mode, from single to double contact.
        const auto bands = seriesOf<QAreaSeries>(*chart);
        QCOMPARE(int(bands.size()), 2);
        QCOMPARE(bands[0]->lowerSeries()->at(0).y(), 900.0);
        QCOMPARE(bands[0]->upperSeries()->at(0).y(), 1100.0);

        // The rays of the three orders: f = j z1 n / 60.
        int rays = 0;
        for (QLineSeries* line : seriesOf<QLineSeries>(*chart)) {
            if (!line->name().startsWith(QStringLiteral("Ordre "))) continue;
            ++rays;
            const int order = line->name().mid(6).toInt();
            const QPointF end = line->at(1);
            QVERIFY(std::abs(end.y() - order * 20.0 * end.x() / 60.0) < 1e-9 * end.y());
        }
        QCOMPARE(rays, 3);

        // Crossings where the orders meet the modes, the critical ones apart; every one inside.
        QScatterSeries* critical = namedScatter(*chart, QStringLiteral("Vitesse critique"));
        QScatterSeries* other = namedScatter(*chart, QStringLiteral("Croisement"));
        QVERIFY(critical && other);
        QCOMPARE(critical->points(), QList<QPointF>({{3000.0, 1000.0}, {1500.0, 1000.0}}));
        QCOMPARE(other->points(), QList<QPointF>({{6000.0, 2000.0}}));
        const auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
        const auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
        QVERIFY(x->max() >= 6000.0 && y->max() >= 1.1 * 2000.0);
        QCOMPARE(x->min(), 0.0);

        bool caseSpeed = false;
        for (QLineSeries* line : seriesOf<QLineSeries>(*chart))
            if (line->name().contains(QStringLiteral("Vitesse du cas : 1200 tr/min")))
                caseSpeed = line->at(0).x() == 1200.0 && line->at(1).x() == 1200.0;
        QVERIFY(caseSpeed);
    }

    void diagramOfTheDefaultCase() {
        GearPairCase c;
        deriveParameters(c);
        const ModalAnalysis analysis = analyseModes(DerivedModel(c));
        const CampbellDiagram d = campbellDiagram(analysis, c);
        QCOMPARE(d.pinionTeeth, 35.0);
        QCOMPARE(int(d.modes.size()), 7);  // every mode but the rigid rotation
        QCOMPARE(int(d.crossings.size()), 21);
        int critical = 0;
        for (const CampbellCrossing& x : d.crossings) {
            const CampbellMode& mode = d.modes[std::size_t(x.mode - 2)];
            QCOMPARE(mode.number, x.mode);
            QCOMPARE(x.frequencyHz, mode.meanHz);
            QVERIFY(mode.singleHz <= mode.meanHz && mode.meanHz <= mode.maxHz);
            critical += x.critical;
        }
        QCOMPARE(critical, 6);  // the two modes where the mesh stores 25 % and 70 %
        QCOMPARE(d.modes.back().nature, QStringLiteral("torsion engrènement"));
    }

    void modesPlotWritesTheDiagram() {
        const QString folder = scratch(QStringLiteral("campbell_cli"));
        for (const char* format : {"png", "svg"}) {
            const QString base = folder + QStringLiteral("/nouveau/essai");
            QProcess process;
            process.start(QStringLiteral(KINEVAR_CLI),
                          {"modes", "--plot", "-o", base, "--format", format});
            QVERIFY(process.waitForFinished(120'000));
            const QString err = QString::fromUtf8(process.readAllStandardError());
            QVERIFY2(process.exitCode() == 0, qPrintable(err));
            QVERIFY2(err.isEmpty(), qPrintable(err));
            const QString path = base + QStringLiteral("_campbell.") + QString::fromUtf8(format);
            QVERIFY2(QString::fromUtf8(process.readAllStandardOutput()).contains(path),
                     qPrintable(path));
            QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
        }
        const QImage image(folder + QStringLiteral("/nouveau/essai_campbell.png"));
        QCOMPARE(image.size(), QSize(1000, 760));
    }
};

QTEST_MAIN(CampbellChartTest)
#include "campbell_chart_test.moc"
