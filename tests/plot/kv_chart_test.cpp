// The K_v chart: what it holds for plain data, its data read back from a sweep's files exactly
// as the sweep had it, and the image that kinevar-cli sweep --plot writes through kinevar-plot.
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QImage>
#include <QLineSeries>
#include <QProcess>
#include <QScatterSeries>
#include <QtTest/QtTest>
#include <cmath>
#include <memory>

#include "chart_test_support.h"
#include "model/derive_parameters.h"
#include "plot/kv_chart.h"
#include "plot/kv_chart_file.h"
#include "sweep/sweep_files.h"

using namespace kinevar;
using kinevar::test::scratch;
using kinevar::test::seriesOf;

namespace {}  // namespace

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
        d.crossings = {{0, 8, 1, 1500.0, true},
                       {1, 8, 1, 1500.0, true},
                       {0, 5, 1, 20000.0, false},
                       {1, 4, 2, 800.0, false}};
        std::unique_ptr<QChart> chart(makeKvChart(d));

        QStringList names;
        for (QLineSeries* line : seriesOf<QLineSeries>(*chart))
            if (!line->name().isEmpty()) names << line->name();
        QCOMPARE(names, QStringList({"80, montée", "80, descente", "100, montée"}));
        // Speeds on a logarithmic axis, labelled in rev/min.
        auto* x = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
        QVERIFY(x);
        QVERIFY(x->categoriesLabels().contains(QStringLiteral("300")));
        QVERIFY(x->categoriesLabels().contains(QStringLiteral("1000")));
        QVERIFY(x->categoriesLabels().contains(QStringLiteral("10000")));
        QCOMPARE(seriesOf<QLineSeries>(*chart)[0]->at(1).x(), 3.0);  // log10(1000)

        // One shaded range around the separated point at 1000, half-way to its neighbours.
        const auto shaded = seriesOf<QAreaSeries>(*chart);
        QCOMPARE(int(shaded.size()), 1);
        QCOMPARE(std::pow(10.0, shaded[0]->lowerSeries()->at(0).x()), 650.0);
        QCOMPARE(std::pow(10.0, shaded[0]->lowerSeries()->at(1).x()), 2000.0);

        // Crossings named by mode and order, each once, only inside the sweep.
        QStringList labels;
        for (QScatterSeries* label : seriesOf<QScatterSeries>(*chart))
            labels << label->pointLabelsFormat();
        QCOMPARE(labels, QStringList({"8/1", "4/2"}));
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
        }

        QFile::remove(base + QStringLiteral("_sweep.json"));
        QVERIFY_THROWS_EXCEPTION(SweepFileError, readKvChartData(base));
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
