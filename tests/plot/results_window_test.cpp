// The results window as the form opens it after a run.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QValueAxis>
#include <QtTest/QtTest>

#include "model/derive_parameters.h"
#include "plot/chart_page.h"
#include "plot/figures_panel.h"
#include "plot/results_window.h"
#include "sim/simulation_run.h"

using namespace kinevar;

namespace {

// Keeps the case beside its results, so a test can pass `DerivedModel(gearCase)` to `showRun` and
// get the tabs that need the case, or leave it out and get the tabs that say why they are empty.
struct SmallRun {
    GearPairCase gearCase;
    RunResults results;
};

// Sets 800 points per turn and the mesh model, then derives the parameters before the case is
// wrapped in a `DerivedModel`. Any return other than 1 from `runSimulation` ends the whole test
// process with `qFatal`, since no slot can check anything without a run. The results are then
// built from what the sink captured, with a fresh `DerivedModel` of the same case.
SmallRun smallRun(MeshModelKind model = MeshModelKind::Classic) {
    SmallRun run;
    run.gearCase.meshModel = model;
    run.gearCase.pointsPerTurn = 800;
    deriveParameters(run.gearCase);
    CapturingSink sink;
    if (runSimulation(DerivedModel(run.gearCase), sink) != 1) qFatal("the small run failed");
    run.results = resultsFromRun(DerivedModel(run.gearCase), sink.captured);
    return run;
}

// Lists the titles in tab order, so a `QCOMPARE` against a list checks both the count and the
// order of the tabs.
QStringList tabTitles(const QTabWidget* tabs) {
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    return titles;
}

// Joins the text of every `QLabel` under the panel, one per line, so a `contains` check finds a
// figure in whichever label shows it.
QString panelText(const FiguresPanel* panel) {
    QStringList texts;
    for (const QLabel* label : panel->findChildren<QLabel*>()) texts << label->text();
    return texts.join('\n');
}

// Takes the first horizontal axis of the page's first view. The `static_cast` relies on that axis
// being a `QValueAxis`.
QValueAxis* timeAxis(ChartPage* page) {
    return static_cast<QValueAxis*>(page->views()[0]->chart()->axes(Qt::Horizontal)[0]);
}

// The run with its case in a window of the size a user would give it, shown.
void showOnScreen(ResultsWindow& window, const SmallRun& run) {
    // The run is shown first and the window resized afterwards, so the layout it is checked in is
    // the one at 1400 × 800.
    window.showRun(run.results, DerivedModel(run.gearCase));
    window.resize(1400, 800);
    window.show();
}

}  // namespace

// Each private slot is one QtTest case, run in turn by `QTEST_MAIN` at the end of the file.
class ResultsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Checks a classic run shown with its case: all seven tabs, the figures panel's values, and a
    // Campbell diagram with the run's speed marked.
    void showsEveryChartAndTheFigures() {
        SmallRun run = smallRun();
        ResultsWindow window;
        window.showRun(run.results, DerivedModel(run.gearCase), QStringLiteral("essai"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A classic run with its case has seven tabs, in this order, with no load-sharing tab.
        QCOMPARE(
            tabTitles(window.tabs()),
            QStringList({"Force de contact", "Déflexion d'engrènement", "Vitesses angulaires",
                         "Déplacements latéraux", "Modèle d'engrènement", "Spectres", "Campbell"}));
        const QString figures = panelText(window.figuresPanel());
        QVERIFY(figures.contains(QStringLiteral("1166.7")));  // 35 teeth x 2000 rpm / 60
        QVERIFY(figures.contains(QStringLiteral("1520.3")));  // the static force
        QVERIFY(figures.contains(QStringLiteral("Dernier tour")));
        QVERIFY(!figures.contains(QStringLiteral("non disponible")));

        // A look at the window for whoever checks the layout by eye.
        window.grab().save(QStringLiteral(KINEVAR_TEST_TMP "/results_window.png"));
        // Tabs 4 and 5 are the mesh model and the spectra, as the titles above list them.
        window.tabs()->setCurrentIndex(4);
        window.grab().save(QStringLiteral(KINEVAR_TEST_TMP "/results_window_mesh.png"));
        window.tabs()->setCurrentIndex(5);
        window.grab().save(QStringLiteral(KINEVAR_TEST_TMP "/results_window_spectra.png"));

        // The Campbell diagram of the run's case, the run's speed marked.
        window.tabs()->setCurrentIndex(6);
        window.grab().save(QStringLiteral(KINEVAR_TEST_TMP "/results_window_campbell.png"));
        // Tab 6 is Campbell; its page has a fixed chart whose series names are collected below.
        const QChart* campbell = window.chartPage(6)->fixedChart();
        QVERIFY(campbell);
        QStringList names;
        for (const QAbstractSeries* series : campbell->series()) names << series->name();
        QVERIFY2(names.contains(QStringLiteral("Vitesse du cas : 2000 tr/min")),
                 qPrintable(names.join('|')));
    }

    // At a small window size and on every run, not only the first: the window takes the size it
    // is given, the panel keeps the width of its figures, and what does not fit scrolls.
    void panelKeepsItsWidthAndScrollsOnEveryRun() {
        SmallRun run = smallRun();
        ResultsWindow window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* area = window.findChild<QScrollArea*>();
        bool scrolled = false;
        // Two sizes, each with `showRun` called twice in a row, so a second run in the same window
        // must keep the layout the first one had.
        for (const QSize size : {QSize(1000, 700), QSize(1000, 400)})
            for (int shown = 1; shown <= 2; ++shown) {
                window.showRun(run.results, DerivedModel(run.gearCase), QStringLiteral("essai"));
                window.resize(size);
                QApplication::processEvents();
                QCOMPARE(window.size(), size);
                const QSize needed = window.figuresPanel()->minimumSizeHint();
                const QSize room = area->viewport()->size();
                QVERIFY2(room.width() >= needed.width(),
                         qPrintable(QStringLiteral("run %1: %2 px for %3")
                                        .arg(shown)
                                        .arg(room.width())
                                        .arg(needed.width())));
                // The vertical scroll bar shows exactly when the viewport is shorter than the
                // panel's minimum size hint, never otherwise.
                QCOMPARE(area->verticalScrollBar()->isVisible(), room.height() < needed.height());
                scrolled = scrolled || area->verticalScrollBar()->isVisible();
                window.grab().save(QStringLiteral(KINEVAR_TEST_TMP "/results_window_%1x%2_%3.png")
                                       .arg(size.width())
                                       .arg(size.height())
                                       .arg(shown));
            }
        // At least one of the four layouts must have scrolled; otherwise the scrolling check above
        // never met a case where the scroll bar shows.
        QVERIFY(scrolled);
    }

    // A run too coarse for a steady state: the panel and the spectra tab say why, as the
    // figures file does.
    void runWithoutSteadyStateSaysWhy() {
        // Built by hand at 400 points per turn: the run still returns 1, but its steps are too
        // coarse for a steady state.
        SmallRun run;
        run.gearCase.pointsPerTurn = 400;
        deriveParameters(run.gearCase);
        CapturingSink sink;
        QCOMPARE(runSimulation(DerivedModel(run.gearCase), sink), 1);
        ResultsWindow window;
        window.showRun(resultsFromRun(DerivedModel(run.gearCase), sink.captured),
                       DerivedModel(run.gearCase));
        const QString reason =
            QStringLiteral("Pas de régime établi : le calcul n'a que 11.43 pas par période");
        QVERIFY2(panelText(window.figuresPanel()).contains(reason),
                 qPrintable(panelText(window.figuresPanel())));
        QVERIFY(!panelText(window.figuresPanel()).contains(QStringLiteral("Harmoniques")));
        QCOMPARE(window.tabs()->tabText(5), QStringLiteral("Spectres"));
        // With no steady state, tab 5 keeps the title "Spectres" but holds a `QLabel` with the
        // reason instead of a chart page.
        QVERIFY(!window.chartPage(5));
        const auto* label = qobject_cast<QLabel*>(window.tabs()->widget(5));
        QVERIFY(label && label->text().startsWith(reason));
    }

    void showingAnotherRunReplacesTheFirst() {
        SmallRun run = smallRun();
        ResultsWindow window;
        window.showRun(run.results, DerivedModel(run.gearCase));
        // A second `showRun` without a model replaces the first. There are still seven tabs, but
        // tabs 4 and 6, which need the case, have no chart page, while tab 5 does.
        window.showRun(run.results);  // the same files, read without their case
        QCOMPARE(window.tabs()->count(), 7);
        QVERIFY(!window.chartPage(4));  // the mesh model and Campbell tabs say why they are empty
        QVERIFY(window.chartPage(5));
        QVERIFY(!window.chartPage(6));
        QVERIFY(panelText(window.figuresPanel()).contains(QStringLiteral("non disponible")));
    }

    // A run of the tooth-geometry model: its pairs' load sharing in a tab beside the mesh
    // model's, with the shares and the count of loaded pairs; the next run, classic, has the
    // tabs it always had.
    void toothGeometryRunHasItsLoadSharingTab() {
        // One window for both runs, so the classic run shown after the geometric one has to drop
        // the extra tab: eight tabs, then seven.
        ResultsWindow window;
        const SmallRun geometric = smallRun(MeshModelKind::Geometric);
        window.showRun(geometric.results, DerivedModel(geometric.gearCase));
        QCOMPARE(tabTitles(window.tabs()),
                 QStringList({"Force de contact", "Déflexion d'engrènement", "Vitesses angulaires",
                              "Déplacements latéraux", "Modèle d'engrènement", "Partage de charge",
                              "Spectres", "Campbell"}));
        // With the geometric model, index 5 is load sharing and the spectra move to 6; its second
        // view is the chart of loaded pairs.
        ChartPage* sharing = window.chartPage(5);
        QVERIFY(sharing);
        QCOMPARE(sharing->fileSuffix(), QStringLiteral("partage_charge"));
        QVERIFY(sharing->views()[1]->chart()->title().contains(
            QStringLiteral("Paires de dents en charge")));
        const SmallRun classic = smallRun();
        window.showRun(classic.results, DerivedModel(classic.gearCase));
        QCOMPARE(window.tabs()->count(), 7);
        QCOMPARE(window.tabs()->tabText(5), QStringLiteral("Spectres"));
    }

    // Drags from 100 px to 200 px right of the plot's left edge, at mid-height. The time axis
    // maximum must fall below half its full value, and a right click must bring back exactly
    // `fullMax`.
    void dragZoomsIntoTimeAndRightClickComesBack() {
        SmallRun run = smallRun();
        ResultsWindow window;
        showOnScreen(window, run);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ChartPage* page = window.chartPage(0);
        QValueAxis* axis = timeAxis(page);
        const double fullMax = axis->max();

        QWidget* viewport = page->views()[0]->viewport();
        const QRectF plot = page->views()[0]->chart()->plotArea();
        const int y = int(plot.center().y());
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(int(plot.left()) + 100, y));
        QTest::mouseMove(viewport, QPoint(int(plot.left()) + 200, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(int(plot.left()) + 200, y));
        QVERIFY2(axis->max() < 0.5 * fullMax, qPrintable(QString::number(axis->max())));
        QTest::qWait(50);  // let the axes lay out their new ticks before the picture
        window.grab().save(QStringLiteral(KINEVAR_TEST_TMP "/results_window_zoom.png"));

        QTest::mouseClick(viewport, Qt::RightButton, {}, plot.center().toPoint());
        QCOMPARE(axis->max(), fullMax);
    }

    // The files are removed first, so the checks below see only what `exportChart` wrote.
    void exportsTheChartAsShown() {
        SmallRun run = smallRun();
        ResultsWindow window;
        showOnScreen(window, run);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString png = QStringLiteral(KINEVAR_TEST_TMP "/window_force.png");
        const QString svg = QStringLiteral(KINEVAR_TEST_TMP "/window_vitesses.svg");
        QFile::remove(png);
        QFile::remove(svg);
        window.exportChart(0, png, ImageFormat::Png);
        window.exportChart(2, svg, ImageFormat::Svg);
        // The PNG is written at the chart page's own widget size, not at a fixed export size; the
        // SVG only has to be more than 1000 bytes.
        QCOMPARE(QImage(png).size(), window.chartPage(0)->size());
        QVERIFY(QFileInfo(svg).size() > 1000);
    }

    // The "Exporter…" button: the file name's suffix chooses the format, PNG when it has none.
    // The dialog opens where the previous one was answered.
    void exportButtonAsksForAFileName() {
        // The button is found by its text among the push buttons of tab 0.
        SmallRun run = smallRun();
        ResultsWindow window;
        window.showRun(run.results, DerivedModel(run.gearCase));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton* button = nullptr;
        for (QPushButton* candidate : window.tabs()->widget(0)->findChildren<QPushButton*>())
            if (candidate->text() == QStringLiteral("Exporter…")) button = candidate;
        QVERIFY(button);

        const QString folder = QStringLiteral(KINEVAR_TEST_TMP "/window_export");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QStringList openedIn;
        for (const QString& typed : {folder + "/force.svg", folder + "/force"}) {
            // The file dialog is modal, so the `mouseClick` below does not return until the dialog
            // closes. This timer fires 200 ms later inside the dialog's own event loop: it records
            // the dialog's folder, types the name and presses Return.
            QTimer::singleShot(200, [typed, &openedIn] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QFileDialog*>(widget);
                        dialog && dialog->isVisible()) {
                        openedIn << dialog->directory().absolutePath();
                        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        name->setText(typed);
                        QTest::keyClick(name, Qt::Key_Return);
                    }
            });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The first dialog opens in the current directory; the second opens in the folder where
        // the first was answered.
        QCOMPARE(openedIn, QStringList({QDir::currentPath(), folder}));
        QVERIFY(QSvgRenderer(folder + "/force.svg").isValid());
        // The name typed without a suffix, `force`, was written as a PNG.
        QVERIFY(!QImage(folder + "/force.png").isNull());
    }
};

// Creates the application object the widgets need and runs every private slot of the class.
QTEST_MAIN(ResultsWindowTest)
#include "results_window_test.moc"
