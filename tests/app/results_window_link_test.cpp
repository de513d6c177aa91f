// The results window that opens beside the form after a run.
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "../plot/chart_test_support.h"
#include "gear_pair_dlg.h"
#include "modal_answers.h"
#include "plot/chart_page.h"
#include "plot/recent_folder.h"
#include "plot/results_window.h"
#include "plot/run_plot.h"
#include "report/figure_table.h"
#include "results_window_link.h"

namespace kinevar {

class ResultsWindowLinkTest : public QObject {
    Q_OBJECT

private slots:
    void opensAfterEveryCompletedRunWhetherSavedOrNot() {
        QTemporaryDir folder;
        CGearPairDlg form;
        const ResultsWindowLink link(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QLineEdit*>(QStringLiteral("pointsPerTurn"))->setText(QStringLiteral("400"));
        form.findChild<QLineEdit*>(QStringLiteral("turnCount"))->setText(QStringLiteral("1"));
        QCOMPARE(link.window(), nullptr);

        {
            test::ModalAnswers answers(&form);
            answers.saveAs = folder.filePath(QStringLiteral("essai"));
            form.findChild<QPushButton*>(QStringLiteral("calculateButton"))->click();
        }
        ResultsWindow* window = link.window();
        QVERIFY(window && window->isVisible());
        QVERIFY(window->windowTitle().contains(QStringLiteral("essai")));
        QCOMPARE(recentFolder(), folder.path());  // where "Exporter…" opens
        QVERIFY(window->tabs()->count() >= 5);
        // Beside the form, or over it with the form back on top when the screen has no room.
        const QRect screen = form.screen()->availableGeometry();
        QVERIFY(screen.contains(window->frameGeometry()));
        if (window->frameGeometry().intersects(form.frameGeometry()))
            QTRY_COMPARE(QApplication::activeWindow(), &form);

        // A run whose save dialog is cancelled still shows its results, in the same window.
        form.findChild<QLineEdit*>(QStringLiteral("motorTorque"))->setText(QStringLiteral("80"));
        {
            test::ModalAnswers answers(&form);
            form.findChild<QPushButton*>(QStringLiteral("calculateButton"))->click();
        }
        QCOMPARE(link.window(), window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->windowTitle().contains(QStringLiteral("essai")));
    }

    // The window draws the run it was given, not its files rounded to 0.1 µm: on the default
    // case the steady transmission error of the deflection chart is that of the figures, 0.014 µm
    // (the files would draw 0.125 µm).
    void chartsShowTheRunAsComputed() {
        CGearPairDlg form;
        const ResultsWindowLink link(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        std::optional<RunPlot> computed;
        connect(&form, &CGearPairDlg::resultsAvailable,
                [&computed](const DerivedModel& model, std::shared_ptr<const RunHistories> h) {
                    computed = makeRunPlot(resultsFromRun(model, *h), model);
                });
        {
            test::ModalAnswers answers(&form);
            form.findChild<QPushButton*>(QStringLiteral("calculateButton"))->click();
        }
        QVERIFY(computed && computed->figures.steady);
        ChartPage* deflection = link.window()->chartPage(1);
        QCOMPARE(deflection->fileSuffix(), QStringLiteral("deflexion"));
        const double drawn = test::drawnPeakToPeak(
            *static_cast<CurveChart*>(deflection->views()[0]->chart()), *computed->figures.steady);
        QCOMPARE(QString::number(drawn, 'f', 3), QStringLiteral("0.014"));
        const std::string figures =
            figureTableText(figureTable(*computed->results, computed->figures, true));
        const QRegularExpression row(
            QStringLiteral("Erreur de transmission crête à crête \\(déflexion\\) +: +0\\.014 µm"));
        QVERIFY2(row.match(QString::fromStdString(figures)).hasMatch(), figures.c_str());
    }
};

}  // namespace kinevar

QTEST_MAIN(kinevar::ResultsWindowLinkTest)
#include "results_window_link_test.moc"
