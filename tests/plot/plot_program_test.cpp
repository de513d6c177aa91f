// kinevar-plot run as kinevar-cli starts it: arguments, files written, messages and exit codes.
#include <QProcess>
#include <QtTest/QtTest>

#include "model/case_fields.h"
#include "model/derive_parameters.h"
#include "plot/run_plot.h"
#include "report/figure_table.h"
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
    FileResultSink sink(c, base.toStdString());
    if (runSimulation(c, sink) != 1) qFatal("the small run failed");
    return base;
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
        QTest::newRow("endless line") << "zero_dep" << QStringList() << 2
                                      << "essai_dep.txt », ligne 1 : ligne de plus de 65536 octets";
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
        QCOMPARE(runSimulation(c, sink), 1);
        const RunPlot window = makeRunPlot(resultsFromRun(c, sink.captured), c);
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
};

QTEST_MAIN(PlotProgramTest)
#include "plot_program_test.moc"
