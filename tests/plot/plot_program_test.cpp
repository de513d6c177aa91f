// kinevar-plot run as kinevar-cli starts it: arguments, files written, messages and exit codes.
#include <QProcess>
#include <QtTest/QtTest>

#include "model/case_fields.h"
#include "model/derive_parameters.h"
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

Outcome runPlotter(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KINEVAR_PLOT), arguments);
    if (!process.waitForFinished(120'000)) qFatal("kinevar-plot did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// All 44 inputs as kinevar-cli passes them.
QStringList settingsOf(const GearPairCase& c) {
    QStringList arguments;
    for (const InputField& field : inputFields()) {
        const std::string value = field.type == FieldType::Integer
                                      ? std::to_string(c.*(field.integer))
                                      : shortestText(c.*(field.real));
        arguments << QStringLiteral("--set")
                  << QString::fromStdString(std::string(field.key) + "=" + value);
    }
    return arguments;
}

// A fresh folder holding the four files of a small run, as "<folder>/essai".
QString savedRun(const QString& name, GearPairCase& c) {
    c.pointsPerTurn = 200;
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
                                 "engrenement.svg", "chiffres.txt"}) {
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
        QTest::newRow("unknown format") << "" << QStringList{"--format", "jpg"} << 2 << "jpg";
    }

    void refusesBadInputAndReportsFailures() {
        QFETCH(QString, damage);
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        GearPairCase c;
        const QString base = savedRun(QStringLiteral("plot_program_errors"), c);
        if (damage == QLatin1String("remove_vit")) QFile::remove(base + "_vit.txt");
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
    }
};

QTEST_MAIN(PlotProgramTest)
#include "plot_program_test.moc"
