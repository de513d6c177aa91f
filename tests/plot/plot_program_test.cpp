// kinevar-plot run as kinevar-cli starts it: arguments, files written, messages and exit codes.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest/QtTest>
#include <fstream>
#include <memory>
#include <sstream>

#include "chart_test_support.h"
#include "model/case_fields.h"
#include "model/derive_parameters.h"
#include "plot/run_charts.h"
#include "plot/run_plot.h"
#include "report/figure_table.h"
#include "report/history_transfer.h"
#include "report/result_files.h"
#include "sim/simulation_run.h"
#include "text/number_format.h"

using namespace kinevar;

namespace {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

Outcome runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120'000)) qFatal("%s did not finish", qPrintable(program));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

Outcome runPlotter(const QStringList& arguments) {
    return runProgram(QStringLiteral(KINEVAR_PLOT), arguments);
}

QString fileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(absent: %1)").arg(path);
    return QString::fromUtf8(file.readAll());
}

// All inputs as kinevar-cli passes them.
QStringList settingsOf(const GearPairCase& c) {
    QStringList arguments;
    for (const InputField& field : inputFields()) {
        const std::string value = inputValueText(c, field);
        arguments << QStringLiteral("--set")
                  << QString::fromStdString(std::string(field.key) + "=" + value);
    }
    return arguments;
}

// A fresh folder holding the four files of a small run, as "<folder>/essai".
QString savedRun(const QString& name, GearPairCase& c) {
    c.pointsPerTurn = 800;
    c.turnCount = 1;
    deriveParameters(c);
    QDir dir(QStringLiteral(KINEVAR_TEST_TMP));
    dir.mkpath(name);
    QDir folder(dir.filePath(name));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    const QString base = folder.filePath(QStringLiteral("essai"));
    const DerivedModel model(c);
    FileResultSink sink(model, base.toStdString());
    if (runSimulation(model, sink) != 1) qFatal("the small run failed");
    return base;
}

// The steady transmission error that BASE_chiffres.txt gives, as written there.
QString steadyTransmissionError(const QString& figures) {
    const QRegularExpression row(
        QStringLiteral("Erreur de transmission crête à crête \\(déflexion\\) +: +([-0-9.]+) µm"));
    const QRegularExpressionMatch match = row.match(figures);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("(absent)\n") + figures;
}

// The steady peak-to-peak deflection that the deflection chart of a run draws [µm], to the
// digits of the figures.
QString drawnTransmissionError(const RunPlot& run) {
    std::vector<RunChart> charts = makeRunCharts(run);
    std::vector<std::unique_ptr<ChartPage>> pages;
    for (const RunChart& chart : charts) pages.emplace_back(chart.page);
    auto* deflection = static_cast<CurveChart*>(charts[1].page->views()[0]->chart());
    return QString::number(test::drawnPeakToPeak(*deflection, *run.figures.steady), 'f', 3);
}

}  // namespace

class PlotProgramTest : public QObject {
    Q_OBJECT

private slots:
    void writesEveryChartWithTheCaseOfTheRun() {
        GearPairCase c;
        const QString base = savedRun(QStringLiteral("plot_program_case"), c);
        const QString charts = QFileInfo(base).dir().filePath(QStringLiteral("graphiques"));
        const Outcome outcome =
            runPlotter(QStringList{base, "-o", charts, "--format", "svg"} + settingsOf(c));
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
        for (const char* name : {"force.svg", "deflexion.svg", "vitesses.svg", "lateral.svg",
                                 "engrenement.svg", "spectre.svg", "chiffres.txt"}) {
            const QString path = charts + QStringLiteral("/essai_") + QString::fromUtf8(name);
            QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
            QVERIFY2(outcome.out.contains(path), qPrintable(outcome.out));
        }
        QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    }

    void withoutTheCaseSaysWhatIsLeftOut() {
        GearPairCase c;
        const QString base = savedRun(QStringLiteral("plot_program_files"), c);
        const Outcome outcome = runPlotter({base});  // charts next to the files, as PNG
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(QFileInfo(base + QStringLiteral("_force.png")).size() > 0);
        QVERIFY(!QFileInfo::exists(base + QStringLiteral("_engrenement.png")));
        QVERIFY2(outcome.err.contains(QStringLiteral("Modèle d'engrènement")),
                 qPrintable(outcome.err));
    }

    void refusesBadInputAndReportsFailures_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "remove_vit" << QStringList() << 2 << "essai_vit.txt";
        QTest::newRow("damaged row")
            << "damage_acc" << QStringList() << 2 << "essai_acc.txt », ligne 9 :";
        QTest::newRow("unknown setting") << "" << QStringList{"--set", "dents=3"} << 2 << "dents";
        QTest::newRow("case of another pair")
            << "" << QStringList{"--set", "pinionTeeth=30"} << 2 << "n'est pas celui des fichiers";
        QTest::newRow("unwritable folder")
            << "" << QStringList{"-o", "/proc/kinevar"} << 1 << "/proc/kinevar";
        QTest::newRow("unknown format")
            << "" << QStringList{"--format", "jpg"} << 2
            << "« --format » : « jpg » n'est pas accepté ; valeurs possibles : png ou svg.";
        QTest::newRow("unknown option")
            << "" << QStringList{"--speed"} << 2 << "argument inattendu : « --speed »";
        QTest::newRow("case without a model")
            << "" << QStringList{"--set", "moduleMm=0"} << 2 << "moduleMm) = 0";
        QTest::newRow("folder for a file")
            << "folder_vit" << QStringList() << 2 << "essai_vit.txt » : c'est un dossier";
        QTest::newRow("endless line") << "long_dep" << QStringList() << 2
                                      << "essai_dep.txt », ligne 1 : ligne de plus de 65536 octets";
        QTest::newRow("a device") << "zero_dep" << QStringList() << 2
                                  << "essai_dep.txt » : ce n'est pas un fichier ordinaire";
    }

    void refusesBadInputAndReportsFailures() {
        QFETCH(QString, damage);
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        GearPairCase c;
        const QString base = savedRun(QStringLiteral("plot_program_errors"), c);
        if (damage == QLatin1String("remove_vit")) QFile::remove(base + "_vit.txt");
        if (damage == QLatin1String("folder_vit")) {
            QFile::remove(base + "_vit.txt");
            QDir().mkpath(base + "_vit.txt");
        }
        if (damage == QLatin1String("zero_dep")) {
            QFile::remove(base + "_dep.txt");
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), base + "_dep.txt"));
        }
        if (damage == QLatin1String("long_dep")) {
            QFile file(base + "_dep.txt");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(70000, '\0'));
        }
        if (damage == QLatin1String("damage_acc")) {
            QFile file(base + "_acc.txt");
            QVERIFY(file.open(QIODevice::ReadWrite));
            QList<QByteArray> lines = file.readAll().split('\n');
            lines[8].insert(20, "x");  // inside the second value of line 9
            file.resize(0);
            file.write(lines.join('\n'));
        }
        const Outcome outcome = runPlotter(QStringList{base} + extra);
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QVERIFY2(outcome.err.size() < 600, qPrintable(outcome.err));
        QVERIFY(!QFileInfo::exists(base + QStringLiteral("_chiffres.txt")));
    }

    // The figures of run --plot are those of the results window: from the run in memory, not
    // from the rounded files; a plot of saved files says where its figures come from.
    void runFiguresComeFromTheRunInMemory() {
        QDir dir(QStringLiteral(KINEVAR_TEST_TMP));
        dir.mkpath(QStringLiteral("plot_program_memory"));
        QDir folder(dir.filePath(QStringLiteral("plot_program_memory")));
        folder.removeRecursively();
        const QString base = folder.filePath(QStringLiteral("essai"));
        const Outcome run = runProgram(QStringLiteral(KINEVAR_CLI),
                                       {"run", "-o", base, "--plot", "--format", "svg", "--set",
                                        "pointsPerTurn=400", "--set", "turnCount=2"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(base + QStringLiteral("_chiffres.txt")), qPrintable(run.out));
        QVERIFY(QFileInfo(base + QStringLiteral("_force.svg")).size() > 0);

        GearPairCase c;
        c.pointsPerTurn = 400;
        c.turnCount = 2;
        deriveParameters(c);
        CapturingSink sink;
        QCOMPARE(runSimulation(DerivedModel(c), sink), 1);
        const RunPlot window =
            makeRunPlot(resultsFromRun(DerivedModel(c), sink.captured), DerivedModel(c));
        const std::string expected =
            figureTableText(figureTable(*window.results, window.figures, true));
        QCOMPARE(fileText(base + QStringLiteral("_chiffres.txt")),
                 QString::fromStdString(expected));

        const QString charts = folder.filePath(QStringLiteral("fichiers"));
        const Outcome plot = runProgram(QStringLiteral(KINEVAR_CLI), {"plot", base, "-o", charts});
        QVERIFY2(plot.exitCode == 0, qPrintable(plot.err));
        const QString fromFiles = fileText(charts + QStringLiteral("/essai_chiffres.txt"));
        QVERIFY2(fromFiles.contains(QStringLiteral("d'après les fichiers de résultats, arrondis")),
                 qPrintable(fromFiles));
        QVERIFY(fromFiles != QString::fromStdString(expected));
    }

    void runChartsShowWhatTheRunComputed_data() {
        QTest::addColumn<bool>("periodic");
        QTest::addColumn<QString>("expected");  // the steady transmission error [µm]
        QTest::newRow("classic, default case") << false << "0.014";
        QTest::newRow("periodic, r = 0.2") << true << "7.622";
    }

    // run --plot hands its histories to kinevar-plot whole: the charts draw the run as computed,
    // and their transmission error is the figure of BASE_chiffres.txt, where the files' 0.1 µm
    // rounding of the lateral displacements would draw another. A plot of the saved files says
    // on its charts that it reads rounded values.
    void runChartsShowWhatTheRunComputed() {
        QFETCH(bool, periodic);
        QFETCH(QString, expected);
        const QString folder =
            test::scratch(QStringLiteral("plot_program_exact_") + QString::number(int(periodic)));
        const QString base = folder + QStringLiteral("/essai");
        QStringList settings;
        if (periodic)
            settings << "--set"
                     << "meshModel=periodic"
                     << "--set"
                     << "transitionWidth=0.2";
        const Outcome run =
            runProgram(QStringLiteral(KINEVAR_CLI),
                       QStringList{"run", "-o", base, "--plot", "--format", "svg"} + settings);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString figure = steadyTransmissionError(fileText(base + "_chiffres.txt"));
        QCOMPARE(figure, expected);
        QVERIFY(
            !fileText(base + "_deflexion.svg").contains(QStringLiteral("Lu dans les fichiers")));

        // What kinevar-plot draws from the histories it is handed, as it reads them.
        GearPairCase c;
        if (periodic) {
            c.meshModel = MeshModelKind::Periodic;
            c.transitionWidth = 0.2;
        }
        deriveParameters(c);
        CapturingSink sink;
        QCOMPARE(runSimulation(DerivedModel(c), sink), 1);
        std::stringstream pipe;
        QVERIFY(writeHistoryStream(sink.captured, [&pipe](const char* data, std::size_t size) {
            return bool(pipe.write(data, std::streamsize(size)));
        }));
        const RunPlot handed = makeRunPlot(
            resultsFromRun(DerivedModel(c), readHistoryStream(pipe, c)), DerivedModel(c));
        QCOMPARE(drawnTransmissionError(handed), figure);

        // The saved files draw their rounding, and say so.
        const RunPlot saved = makeRunPlot(readResultFiles(base.toStdString()), DerivedModel(c));
        QVERIFY(drawnTransmissionError(saved) != figure);
        const QString charts = folder + QStringLiteral("/fichiers");
        const Outcome plot = runProgram(QStringLiteral(KINEVAR_CLI),
                                        {"plot", base, "-o", charts, "--format", "svg"});
        QVERIFY2(plot.exitCode == 0, qPrintable(plot.err));
        for (const char* name : {"force", "deflexion", "vitesses", "lateral", "spectre"})
            QVERIFY2(fileText(charts + "/essai_" + name + ".svg")
                         .contains(QStringLiteral("Lu dans les fichiers de r")),
                     name);
    }

    // The histories kinevar-cli hands over are checked against the case they come with.
    void refusesHistoriesOfAnotherRun() {
        GearPairCase c;
        c.pointsPerTurn = 400;
        c.turnCount = 1;
        deriveParameters(c);
        CapturingSink sink;
        QCOMPARE(runSimulation(DerivedModel(c), sink), 1);
        const QString folder = test::scratch(QStringLiteral("plot_program_histories"));
        const QString stream = folder + QStringLiteral("/historiques.bin");
        {
            std::ofstream out(stream.toStdString(), std::ios::binary);
            writeHistoryStream(sink.captured, [&out](const char* data, std::size_t size) {
                return bool(out.write(data, std::streamsize(size)));
            });
        }
        const QString base = folder + QStringLiteral("/essai");
        const Outcome drawn =
            runPlotter(QStringList{base, "--histories", stream, "--no-figures"} + settingsOf(c));
        QVERIFY2(drawn.exitCode == 0, qPrintable(drawn.err));
        QVERIFY(QFileInfo(base + QStringLiteral("_deflexion.png")).size() > 0);

        GearPairCase other = c;
        other.pointsPerTurn = 500;
        deriveParameters(other);
        const Outcome refused =
            runPlotter(QStringList{base, "--histories", stream} + settingsOf(other));
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("« --histories » : les historiques")) &&
                     refused.err.contains(QStringLiteral("ne sont pas ceux du cas donné")),
                 qPrintable(refused.err));
        const Outcome alone = runPlotter({base, "--histories", stream});
        QCOMPARE(alone.exitCode, 2);
        QVERIFY2(alone.err.contains(QStringLiteral("avec son cas")), qPrintable(alone.err));
    }
};

QTEST_MAIN(PlotProgramTest)
#include "plot_program_test.moc"
