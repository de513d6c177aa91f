// The speed sweep window opened from the form: settings, a live sweep on worker threads,
// cancelling, the table and its file, the exported charts, and a point run again.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <sstream>

#include "gear_pair_dlg.h"
#include "kv_chart_view.h"
#include "modal_answers.h"
#include "plot/results_window.h"
#include "results_window_link.h"
#include "sweep/parallel_sweep.h"
#include "sweep/sweep_files.h"
#include "sweep_inputs.h"
#include "sweep_window.h"

namespace kinevar {
namespace {

#if defined(__SANITIZE_THREAD__)
// Debian's oneTBB is not built for the thread sanitizer, which cannot follow the library's
// hand-overs between its workers. Under it the sweep runs on the runner's own thread: what is
// checked here is the hand-over between that thread and the window.
const QString kJobs = QStringLiteral("1");
#else
const QString kJobs = QStringLiteral("2");
#endif

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void type(SweepWindow& window, const char* key, const QString& text) {
    auto* edit = window.inputs()->findChild<QLineEdit*>(QString::fromLatin1(key));
    QVERIFY(edit);
    edit->setText(text);
}

// A short sweep: five speeds up and down around the main resonance, without refinement.
void setShortSweep(SweepWindow& window) {
    type(window, "from", QStringLiteral("4000"));
    type(window, "to", QStringLiteral("6000"));
    type(window, "count", QStringLiteral("5"));
    type(window, "jobs", kJobs);
    window.inputs()->findChild<QCheckBox*>(QStringLiteral("refine"))->setChecked(false);
}

SweepWindow* openSweepWindow(CGearPairDlg& form) {
    form.findChild<QPushButton*>(QStringLiteral("sweepButton"))->click();
    return form.sweepWindow();
}

}  // namespace

class SweepWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aSweepFillsTheChartAndTableAsTheCommandLineWould() {
        QTemporaryDir folder;
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        QVERIFY(window && window->isVisible());
        // Before any sweep, the form's case is previewed: its Campbell diagram is there.
        QCOMPARE(window->tabs()->tabText(2), QStringLiteral("Campbell"));
        QVERIFY(window->plan() != nullptr);
        QVERIFY(window->tabs()->widget(2)->findChild<QChartView*>() != nullptr);

        setShortSweep(*window);
        window->findChild<QPushButton*>(QStringLiteral("runButton"))->click();
        QVERIFY(window->running());
        QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 120000);

        QCOMPARE(window->progressLine().left(27), QStringLiteral("Balayage terminé : 10 point"));
        QVERIFY(window->outcomeLine().startsWith(QStringLiteral("Pic principal K_v = ")));
        QCOMPARE(int(window->chartView()->markers().size()), 10);
        auto* table = window->findChild<QTableView*>();
        QCOMPARE(table->model()->rowCount(), 10);

        // The table's file holds what one worker computes alone, byte for byte.
        const SweepResult alone = runSweepInParallel(*window->plan(), 1);
        std::ostringstream expected;
        writeSweepCsv(expected, *window->plan(), alone);
        const QString csv = folder.filePath(QStringLiteral("balayage.csv"));
        window->saveTable(csv);
        QCOMPARE(fileBytes(csv), QByteArray::fromStdString(expected.str()));

        // Both charts export as the command line draws them; a name without suffix gets one.
        {
            test::ModalAnswers answers(window);
            answers.saveAs = folder.filePath(QStringLiteral("kv.svg"));
            window->findChild<QPushButton*>(QStringLiteral("exportKvButton"))->click();
        }
        QVERIFY(fileBytes(folder.filePath(QStringLiteral("kv.svg"))).contains("<svg"));
        {
            test::ModalAnswers answers(window);
            answers.saveAs = folder.filePath(QStringLiteral("campbell"));
            window->findChild<QPushButton*>(QStringLiteral("exportCampbellButton"))->click();
        }
        QVERIFY(fileBytes(folder.filePath(QStringLiteral("campbell.png"))).startsWith("\x89PNG"));
    }

    void aDoubleClickRunsThePointAgainIntoTheResultsWindow() {
        CGearPairDlg form;
        const ResultsWindowLink link(form);
        form.show();
        SweepWindow* window = openSweepWindow(form);
        setShortSweep(*window);
        type(*window, "count", QStringLiteral("2"));
        window->run();
        QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 120000);
        QTabWidget* tabs = window->tabs();
        tabs->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        KvChartView* chart = window->chartView();
        const KvMarker marker = chart->markers().front();
        const QPoint at = chart->markerPosition(0);
        QCOMPARE(chart->markerNear(at), 0);
        QMouseEvent move(QEvent::MouseMove, at, chart->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart->viewport(), &move);
        QVERIFY(window->hoverLine().contains(QStringLiteral("K_v = ")));

        QSignalSpy replayed(window, &SweepWindow::pointReplayed);
        {
            test::ModalAnswers answers(window);
            QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(answers.progressLabels.size(), 1);
            QVERIFY(answers.messages.isEmpty());
        }
        QCOMPARE(replayed.size(), 1);
        const GearPairCase replayCase = replayed.front().at(0).value<DerivedModel>().gearCase();
        const auto histories = replayed.front().at(1).value<std::shared_ptr<const RunHistories>>();
        QCOMPARE(replayCase.inputSpeedRpm, marker.speedRpm);
        QCOMPARE(replayCase.turnCount, kReplayTurns);
        QVERIFY(histories && histories->stepCount > 1);
        QVERIFY(link.window() && link.window()->isVisible());
        QVERIFY(link.window()->windowTitle().contains(QStringLiteral("balayage_")));
    }

    void settingsAndFormFieldsAreCheckedBeforeAnythingRuns() {
        struct Case {
            const char* key;
            const char* text;
            const char* label;  // quoted in the message, with the text
        };
        const Case cases[] = {
            {"from", "abc", "Vitesse de départ [tr/min]"},
            {"to", "100", "Vitesse d'arrivée [tr/min]"},
            {"count", "1", "Nombre de vitesses"},
            {"jobs", "0", "Fils de calcul"},
            {"tolerance", "-1", "Tolérance / force statique"},
        };
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        for (const Case& c : cases) {
            setShortSweep(*window);
            type(*window, c.key, QString::fromUtf8(c.text));
            test::ModalAnswers answers(window);
            window->run();
            QVERIFY(!window->running());
            QCOMPARE(answers.messages.size(), 1);
            const QString& message = answers.messages.front();
            QVERIFY2(message.contains(QStringLiteral("« %1 »").arg(QString::fromUtf8(c.label))) &&
                         message.contains(QString::fromUtf8(c.text)),
                     qPrintable(message));
        }

        // A form field that does not parse is the form's to report; the sweep does not start.
        setShortSweep(*window);
        form.findChild<QLineEdit*>(QStringLiteral("moduleMm"))->setText(QStringLiteral("x"));
        {
            test::ModalAnswers answers(&form);
            window->run();
            QCOMPARE(answers.messages.size(), 1);
        }
        QVERIFY(!window->running());
    }

    void cancellingOrClosingKeepsWhatIsFinishedAndStopsTheWorkers() {
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        setShortSweep(*window);
        type(*window, "count", QStringLiteral("400"));
        window->inputs()->findChild<QComboBox*>(QStringLiteral("step"))->setCurrentIndex(1);
        QSignalSpy finished(window, &SweepWindow::sweepFinished);
        window->run();
        QTRY_VERIFY_WITH_TIMEOUT(!window->chartView()->markers().empty(), 60000);
        window->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 60000);
        QCOMPARE(finished.size(), 1);
        QVERIFY(window->result().cancelled);
        QVERIFY(window->progressLine().startsWith(QStringLiteral("Balayage annulé : ")));
        const int kept = int(window->chartView()->markers().size());
        QVERIFY(kept > 0 && kept < 800);
        QCOMPARE(window->findChild<QTableView*>()->model()->rowCount(), kept);

        // Closing during a sweep cancels it and waits for the workers before the window goes.
        window->run();
        QVERIFY(window->running());
        window->close();
        QVERIFY(!window->running());
        QCOMPARE(finished.size(), 2);
    }
};

}  // namespace kinevar

QTEST_MAIN(kinevar::SweepWindowTest)
#include "sweep_window_test.moc"
