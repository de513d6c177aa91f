// The results window that opens beside the form after a run.
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "gear_pair_dlg.h"
#include "modal_answers.h"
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
        QVERIFY(window->tabs()->count() >= 5);
        QVERIFY(window->x() >= form.frameGeometry().left());  // beside the form, not over its left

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
