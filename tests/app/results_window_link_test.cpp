// The results window that opens beside the form after a run.
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "gear_pair_dlg.h"
#include "modal_answers.h"
#include "plot/recent_folder.h"
#include "plot/results_window.h"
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
};

}  // namespace kinevar

QTEST_MAIN(kinevar::ResultsWindowLinkTest)
#include "results_window_link_test.moc"
