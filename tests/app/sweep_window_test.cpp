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
#include <limits>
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

// The modal answers are given over the form, never over the sweep window: the form is a dialog
// itself, and answers over another window would close it (or, with a sweep held, ask).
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
        // The form's case runs a rectangular stiffness wave: the summary says what it does.
        QVERIFY(window->outcomeLine().contains(QStringLiteral("Onde de raideur rectangulaire")));
        QCOMPARE(int(window->chartView()->markers().size()), 10);
        auto* table = window->findChild<QTableView*>();
        QCOMPARE(table->model()->rowCount(), 10);
        // In words and rounded, the exact text in the tooltip; sorted on the values.
        QAbstractItemModel* shown = table->model();
        int kv = -1;
        for (int c = 0; c < shown->columnCount(); ++c)
            if (shown->headerData(c, Qt::Horizontal).toString() == QStringLiteral("K_v")) kv = c;
        QVERIFY(kv >= 0);
        QCOMPARE(shown->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Vitesse [tr/min]"));
        QCOMPARE(shown->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("speed_rpm"));
        QCOMPARE(shown->index(0, 1).data().toString(), QStringLiteral("montée"));
        const QString exact = shown->index(0, kv).data(Qt::ToolTipRole).toString();
        QCOMPARE(shown->index(0, kv).data().toString(), QString::number(exact.toDouble(), 'f', 3));
        table->sortByColumn(kv, Qt::DescendingOrder);
        double previous = std::numeric_limits<double>::infinity();
        for (int r = 0; r < shown->rowCount(); ++r) {
            const double value = shown->index(r, kv).data(Qt::ToolTipRole).toString().toDouble();
            QVERIFY(value <= previous);
            previous = value;
        }

        // The table's file holds what one worker computes alone, byte for byte.
        const SweepResult alone = runSweepInParallel(*window->plan(), 1);
        std::ostringstream expected;
        writeSweepCsv(expected, *window->plan(), alone);
        const QString csv = folder.filePath(QStringLiteral("balayage.csv"));
        window->saveTable(csv);
        QCOMPARE(fileBytes(csv), QByteArray::fromStdString(expected.str()));

        // Both charts export as the command line draws them; a name without suffix gets one.
        {
            test::ModalAnswers answers(&form);
            answers.saveAs = folder.filePath(QStringLiteral("kv.svg"));
            window->findChild<QPushButton*>(QStringLiteral("exportKvButton"))->click();
        }
        QVERIFY(fileBytes(folder.filePath(QStringLiteral("kv.svg"))).contains("<svg"));
        {
            test::ModalAnswers answers(&form);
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

        // Up and down settle alike at 4000 rpm: both points lie on one place, the hover gives
        // the figures of both, and a double click asks which one it means.
        QVERIFY(window->hoverLine().contains(QStringLiteral("montée")));
        QVERIFY(window->hoverLine().contains(QStringLiteral("descente")));
        std::vector<int> offered;
        chart->setMarkerChooser([&](const std::vector<int>& markers, const QPoint&) {
            offered = markers;
            return markers.back();
        });
        QSignalSpy replayed(window, &SweepWindow::pointReplayed);
        {
            test::ModalAnswers answers(&form);
            QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(answers.progressLabels.size(), 1);
            QVERIFY(answers.progressLabels.front().contains(QStringLiteral("descente")));
            QVERIFY(answers.messages.isEmpty());
        }
        QCOMPARE(int(offered.size()), 2);
        QCOMPARE(chart->markers()[std::size_t(offered[0])].direction, SweepDirection::Up);
        QCOMPARE(chart->markers()[std::size_t(offered[1])].direction, SweepDirection::Down);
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
            {"tolerance", "-1", "Tolérance [fraction de la force statique]"},
        };
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        for (const Case& c : cases) {
            setShortSweep(*window);
            type(*window, c.key, QString::fromUtf8(c.text));
            test::ModalAnswers answers(&form);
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

    // Wide enough for the chart whole: its title, axes, legend and the names of the crossings.
    void opensWithTheChartWhole() {
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->chartView()->width() >= 820);
        QVERIFY(window->chartView()->height() >= 600);
    }

    // A case file's [sweep] table sets the window's settings, vary as a family; what it cannot
    // take is said, naming the key and the line.
    void theSweepTableOfTheFormsCaseFileSetsTheSettings() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cas.toml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "motorTorque = 150.0\n\n[sweep]\nfrom = 1000\nto = 8000\ncount = 60\n"
            "direction = \"up\"\nlinear = true\nvary = \"pinionDampingCoef=0.05,0.1\"\n"
            "steps_per_mesh = \"x\"\n");
        file.close();
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        {
            test::ModalAnswers answers(&form);
            answers.saveAs = path;  // the open dialog takes the name the same way
            form.OnOpenCase();
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY2(answers.messages.front().contains(QStringLiteral("« steps_per_mesh » = x "
                                                                      "(ligne 10)")),
                     qPrintable(answers.messages.front()));
        }
        const std::optional<SweepRequest> request = window->inputs()->read();
        QVERIFY(request);
        QCOMPARE(request->settings.fromRpm, 1000.0);
        QCOMPARE(request->settings.toRpm, 8000.0);
        QCOMPARE(request->settings.count, 60);
        QCOMPARE(request->settings.directions, SweepDirections::Up);
        QVERIFY(request->settings.linear);
        QCOMPARE(request->family.key, std::string("pinionDampingCoef"));
        QCOMPARE(request->family.values, (std::vector<double>{0.05, 0.1}));
        // The note follows the case just opened: its balanced torque, 150 × 40 / 35.
        QVERIFY2(window->caseNoteText().contains(QStringLiteral("171.4286")),
                 qPrintable(window->caseNoteText()));
        QVERIFY(window->plan() && window->plan()->curves.size() == 2);
    }

    // One curve per value of the family, labelled by its value; values given twice, or a real
    // for a whole number, are refused naming the field.
    void aFamilyRunsOneCurvePerValue() {
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        setShortSweep(*window);
        type(*window, "count", QStringLiteral("2"));
        auto* family = window->inputs()->findChild<QComboBox*>(QStringLiteral("family"));
        family->setCurrentIndex(family->findData(QStringLiteral("motorTorque")));
        const struct {
            const char* values;
            const char* refused;  // in the message; "" when accepted
        } rows[] = {{"80 ; 80.0", "la valeur 80 est donnée deux fois"},
                    {"80 ; abc", "« abc » n'est pas un nombre"},
                    {"80 ; 100", ""}};
        for (const auto& row : rows) {
            type(*window, "vary", QString::fromUtf8(row.values));
            test::ModalAnswers answers(&form);
            window->run();
            if (*row.refused) {
                QVERIFY(!window->running());
                QCOMPARE(answers.messages.size(), 1);
                QVERIFY2(
                    answers.messages.front().contains(QStringLiteral("« Famille : valeurs »")) &&
                        answers.messages.front().contains(QString::fromUtf8(row.refused)),
                    qPrintable(answers.messages.front()));
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 120000);
        const SweepPlan& plan = *window->plan();
        QCOMPARE(plan.varyKey, std::string("motorTorque"));
        QCOMPARE(int(plan.curves.size()), 2);
        QCOMPARE(plan.curves[0].label, std::string("80"));
        QCOMPARE(plan.curves[1].model.gearCase().motorTorqueSi, 100.0);
        QCOMPARE(int(window->chartView()->markers().size()), 8);

        family->setCurrentIndex(family->findData(QStringLiteral("pinionTeeth")));
        type(*window, "vary", QStringLiteral("35 ; 35.5"));
        test::ModalAnswers answers(&form);
        window->run();
        QVERIFY(!window->running());
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY2(answers.messages.front().contains(QStringLiteral("un nombre entier est attendu")),
                 qPrintable(answers.messages.front()));
    }

    // The note on the case follows the form as it is typed, before a sweep and after one.
    void theCaseNoteFollowsTheForm() {
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        QVERIFY(window->caseNoteText().contains(QStringLiteral("114.2857")));
        QLineEdit* torque = form.findChild<QLineEdit*>(QStringLiteral("motorTorque"));
        torque->setText(QStringLiteral("150"));
        emit torque->editingFinished();
        QVERIFY2(window->caseNoteText().contains(QStringLiteral("171.4286")),
                 qPrintable(window->caseNoteText()));

        setShortSweep(*window);
        type(*window, "count", QStringLiteral("2"));
        {
            // 150 N·m against a load of 114.28: the sweep balances the load torque itself, so it
            // has no imbalance to warn about.
            test::ModalAnswers answers(&form);
            window->run();
            QCOMPARE(answers.messages.size(), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 120000);
        torque->setText(QStringLiteral("100"));
        emit torque->editingFinished();
        const QString note = window->caseNoteText();
        QVERIFY2(note.contains(QStringLiteral("Le formulaire a changé")) &&
                     note.contains(QStringLiteral("171.4286")) &&
                     note.contains(QStringLiteral("114.2857")),
                 qPrintable(note));
        // Back to the case swept: nothing to say; any other input changed: said.
        torque->setText(QStringLiteral("150"));
        emit torque->editingFinished();
        QVERIFY(!window->caseNoteText().contains(QStringLiteral("a changé")));
        QLineEdit* module = form.findChild<QLineEdit*>(QStringLiteral("moduleMm"));
        module->setText(QStringLiteral("4.5"));
        emit module->editingFinished();
        QVERIFY(window->caseNoteText().contains(QStringLiteral("Le formulaire a changé")));
    }

    // Escape on the form asks before it loses a sweep no file holds; once the table is saved,
    // it closes at once.
    void escapeOnTheFormAsksBeforeLosingASweep() {
        QTemporaryDir folder;
        CGearPairDlg form;
        form.show();
        SweepWindow* window = openSweepWindow(form);
        setShortSweep(*window);
        type(*window, "count", QStringLiteral("2"));
        window->run();
        QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 120000);
        QVERIFY(window->holdsUnsavedResults());
        {
            test::ModalAnswers answers(&form);
            answers.press = QStringLiteral("Rester");
            QTest::keyClick(&form, Qt::Key_Escape);
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY(answers.messages.front().contains(QStringLiteral("balayage")));
        }
        QVERIFY(form.isVisible());
        {
            test::ModalAnswers answers(&form);
            answers.press = QStringLiteral("Fermer Kinevar");
            QTest::keyClick(&form, Qt::Key_Escape);
            QCOMPARE(answers.messages.size(), 1);
        }
        QVERIFY(!form.isVisible());

        form.show();
        window->saveTable(folder.filePath(QStringLiteral("t.csv")));
        QVERIFY(!window->holdsUnsavedResults());
        test::ModalAnswers answers(&form);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(answers.messages.isEmpty());
        QVERIFY(!form.isVisible());
    }
};

}  // namespace kinevar

QTEST_MAIN(kinevar::SweepWindowTest)
#include "sweep_window_test.moc"
