#include "sweep_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <new>
#include <sstream>

#include "api/kinevar_sweep.h"
#include "caseio/case_input.h"
#include "caseio/sweep_table.h"
#include "csv_table_model.h"
#include "data_exchange.h"
#include "files/atomic_file.h"
#include "kv_chart_view.h"
#include "model/case_fields.h"
#include "plot/campbell_chart.h"
#include "plot/campbell_file.h"
#include "plot/chart_page.h"
#include "plot/export_dialog.h"
#include "plot/kv_chart_file.h"
#include "plot/recent_folder.h"
#include "run_with_progress.h"
#include "svg_pixmap.h"
#include "sweep/sweep_files.h"
#include "sweep_inputs.h"
#include "sweep_preparation.h"
#include "sweep_runner.h"
#include "sweep_text.h"
#include "text/version.h"

namespace kinevar {
namespace {

constexpr int kPollMs = 100;
// The smallest chart that shows its title, both axes with their labels, its legend and the names
// of the crossings in full.
const QSize kChartMinimum{820, 600};

const QString kHoverHint = QStringLiteral(
    "Survoler un point : ses valeurs. Double-clic : ce point calculé à nouveau sur 3 tours depuis "
    "son état établi, avec ses historiques (fenêtre des résultats).");

QLabel* greyNote(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #555;"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* button(const QString& text, const char* name) {
    auto* push = new QPushButton(text);
    push->setObjectName(QString::fromLatin1(name));
    push->setAutoDefault(false);
    return push;
}

// Every point finished so far, as the chart draws them: by curve, direction and speed.
std::vector<KvMarker> markersOf(const SweepPlan& plan, const SweepResult& result) {
    std::vector<KvMarker> markers;
    for (std::size_t c = 0; c < plan.curves.size(); ++c)
        for (SweepDirection d : sweptDirections(plan.settings)) {
            const std::vector<PointResult>& points = result.curves[c].of(d);
            for (std::size_t i = 0; i < points.size(); ++i)
                if (points[i].outcome == PointOutcome::Done)
                    markers.push_back({points[i].speedRpm, points[i].kv, int(c), d, int(i)});
        }
    return markers;
}

// The diagram of the sweep's case: no speed of its own to mark.
CampbellDiagram campbellOf(const SweepPlan& plan) {
    const SweepCurve& curve = plan.curves.front();
    CampbellDiagram diagram = campbellDiagram(curve.modal, curve.model.gearCase());
    diagram.caseSpeedRpm = 0.0;
    return diagram;
}

QString asciiDirection(SweepDirection direction) {
    switch (direction) {
        case SweepDirection::Up:
            return QStringLiteral("montee");
        case SweepDirection::Down:
            return QStringLiteral("descente");
        case SweepDirection::Static:
            break;
    }
    return QStringLiteral("statique");
}

// Whether two cases hold the same inputs, as a case file would write them.
bool sameInputs(const GearPairCase& a, const GearPairCase& b) {
    for (const InputField& field : inputFields())
        if (inputValueText(a, field) != inputValueText(b, field)) return false;
    return true;
}

// What keeps the form's case from a sweep, as the note says it.
QString problemNote(const PreparedSweepPlan& prepared, const SweepInputs& inputs) {
    if (!prepared.errors.isEmpty())
        return QStringLiteral("Le cas du formulaire est refusé : ") + prepared.errors.front();
    if (prepared.settingProblem) return inputs.refusalOf(*prepared.settingProblem).message;
    return {};
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace

SweepWindow::SweepWindow(CaseReader readCase, CaseReader peekCase, QWidget* parent)
    : QWidget(parent),
      readCase_(std::move(readCase)),
      peekCase_(std::move(peekCase)),
      inputs_(new SweepInputs),
      run_(button(QStringLiteral("Lancer"), "runButton")),
      cancel_(button(QStringLiteral("Annuler"), "cancelButton")),
      progress_(new QProgressBar),
      progressLabel_(greyNote()),
      outcome_(greyNote()),
      caseNote_(greyNote()),
      tabs_(new QTabWidget),
      chart_(new KvChartView),
      hover_(greyNote(kHoverHint)),
      table_(new CsvTableModel(sweepColumnPresentation, this)),
      sortedTable_(new QSortFilterProxyModel(this)),
      tableView_(new QTableView),
      saveTable_(button(QStringLiteral("Enregistrer le tableau…"), "saveTableButton")),
      campbellTab_(new QWidget) {
    setWindowTitle(QString::fromUtf8(kProductName) + QStringLiteral(" : balayage en vitesse"));
    setWindowIcon(appIcon());
    setWindowFlag(Qt::Window);

    auto* settings = new QGroupBox(QStringLiteral("Balayage"));
    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->addWidget(inputs_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(cancel_);
    settingsLayout->addLayout(buttons);
    progress_->setFormat(QStringLiteral("%v / %m"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    outcome_->setObjectName(QStringLiteral("outcomeLabel"));
    caseNote_->setObjectName(QStringLiteral("caseNote"));
    hover_->setObjectName(QStringLiteral("hoverLabel"));

    auto* side = new QVBoxLayout;
    side->addWidget(settings);
    side->addWidget(progress_);
    side->addWidget(progressLabel_);
    side->addWidget(outcome_);
    side->addSpacing(8);
    side->addWidget(caseNote_);
    side->addStretch(1);
    auto* sideWidget = new QWidget;
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(fontMetrics().averageCharWidth() * 72);

    tabs_->addTab(makeChartTab(), QStringLiteral("K_v"));
    tabs_->addTab(makeTableTab(), QStringLiteral("Tableau"));
    auto* campbellLayout = new QVBoxLayout(campbellTab_);
    campbellLayout->setContentsMargins(2, 4, 2, 2);
    tabs_->addTab(campbellTab_, QStringLiteral("Campbell"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(sideWidget);
    layout->addWidget(tabs_, 1);
    // The chart whole and readable: its title, its axes, its legend and the names of the
    // crossings take this much at the least.
    chart_->setMinimumSize(kChartMinimum);
    resize(sideWidget->width() + kChartMinimum.width() + 140, kChartMinimum.height() + 260);

    connect(run_, &QPushButton::clicked, this, &SweepWindow::run);
    connect(cancel_, &QPushButton::clicked, this, &SweepWindow::cancel);
    for (QLineEdit* edit : inputs_->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, this, &SweepWindow::run);
    connect(inputs_, &SweepInputs::edited, this, &SweepWindow::preview);
    connect(chart_, &KvChartView::markerHovered, this, &SweepWindow::showHover);
    connect(chart_, &KvChartView::markerActivated, this, &SweepWindow::replay);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &SweepWindow::poll);
    setRunning(false);
    showPoints();
}

SweepWindow::~SweepWindow() {
    // A field that loses the focus as the window goes says it was edited: nobody is left to hear.
    inputs_->disconnect(this);
    runner_.reset();  // cancels and waits for the workers
}

QWidget* SweepWindow::makeChartTab() {
    auto* tab = new QWidget;
    auto* bar = new QHBoxLayout;
    auto* save = button(QStringLiteral("Exporter…"), "exportKvButton");
    connect(save, &QPushButton::clicked, this, [this] { askExportChart(false); });
    bar->addWidget(save);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(chart_, 1);
    layout->addWidget(hover_);
    return tab;
}

QWidget* SweepWindow::makeTableTab() {
    auto* tab = new QWidget;
    auto* bar = new QHBoxLayout;
    connect(saveTable_, &QPushButton::clicked, this, &SweepWindow::askSaveTable);
    bar->addWidget(saveTable_);
    bar->addSpacing(8);
    bar->addWidget(greyNote(QStringLiteral(
                       "Une ligne par point et par sens, comme le fichier BASE_sweep.csv de "
                       "kinevar-cli sweep : valeurs arrondies ici (la valeur exacte en bulle), "
                       "exactes dans le fichier ; un clic sur un en-tête trie.")),
                   1);
    // Sorted by a click on a header, on the values rather than their texts; the rows keep the
    // number they have in the file.
    sortedTable_->setSourceModel(table_);
    sortedTable_->setSortRole(CsvTableModel::kSortRole);
    tableView_->setModel(sortedTable_);
    tableView_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tableView_->setSortingEnabled(true);
    tableView_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Each column as wide as its header and its first rows, so that no header is cut.
    tableView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableView_->horizontalHeader()->setResizeContentsPrecision(50);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(tableView_, 1);
    return tab;
}

bool SweepWindow::openOnForm() {
    if (!swept_) {
        std::optional<GearPairCase> formCase = readCase_();
        if (!formCase) return false;
        formCase_ = std::move(formCase);
        preview();
    }
    show();
    raise();
    activateWindow();
    return true;
}

void SweepWindow::preview() {
    if (swept_ || running() || !formCase_) return;
    const std::optional<SweepRequest> request = inputs_->read();
    if (!request) return;  // said when "Lancer" is pressed
    showPlan(prepareSweepPlan(*formCase_, request->settings, request->family));
}

void SweepWindow::formChanged() {
    if (!peekCase_) return;
    std::optional<GearPairCase> typed = peekCase_();
    if (!typed) return;  // a field being typed: said when "Lancer" reads it
    formCase_ = std::move(typed);
    if (!swept_) return preview();
    const std::optional<SweepRequest> request = inputs_->read();
    if (!request) return;
    const PreparedSweepPlan prepared =
        prepareSweepPlan(*formCase_, request->settings, request->family);
    showCaseNote(prepared.plan ? prepared.caseNote : problemNote(prepared, *inputs_));
}

void SweepWindow::takeCaseFile(const QString& path) {
    if (running()) return;
    QStringList problems;
    try {
        problems = inputs_->showTable(readSweepTable(QFile::encodeName(path).toStdString()));
    } catch (const CaseInputError& error) {
        problems << QString::fromStdString(error.what());
    }
    if (!problems.isEmpty())
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("Table [sweep] de « %1 » : ces réglages ne sont pas repris.\n\n")
                    .arg(QFileInfo(path).fileName()) +
                problems.join(QLatin1Char('\n')));
    preview();
}

void SweepWindow::showCaseNote(const QString& formNote) {
    if (!swept_ || (formCase_ && sameInputs(*formCase_, sweptCase_))) {
        caseNote_->setText(formNote);
        return;
    }
    caseNote_->setText(QStringLiteral("Le graphique montre le balayage précédent : %1\n\n"
                                      "Le formulaire a changé depuis ; « Lancer » balaiera : %2")
                           .arg(sweptNote_, formNote));
}

QString SweepWindow::caseNoteText() const {
    return caseNote_->text();
}

void SweepWindow::showPlan(const PreparedSweepPlan& prepared) {
    plan_ = prepared.plan;
    result_ = plan_ ? emptySweepResult(*plan_) : SweepResult{};
    done_ = 0;
    total_ = plan_ ? sweepPointCount(*plan_) : 0;
    showCaseNote(plan_ ? prepared.caseNote : problemNote(prepared, *inputs_));

    QLayout* campbell = campbellTab_->layout();
    clearLayout(campbell);
    if (!plan_ || !plan_->curves.front().modal.solved()) {
        campbell->addWidget(greyNote(QStringLiteral(
            "Le diagramme de Campbell demande un cas accepté et ses modes propres.")));
    } else {
        auto* page = new ChartPage(QStringLiteral("campbell"), QStringLiteral("Campbell"),
                                   makeCampbellChart(campbellOf(*plan_)), kCampbellExportHeight);
        auto* bar = new QHBoxLayout;
        auto* save = button(QStringLiteral("Exporter…"), "exportCampbellButton");
        connect(save, &QPushButton::clicked, this, [this] { askExportChart(true); });
        bar->addWidget(save);
        bar->addStretch(1);
        auto* barWidget = new QWidget;
        barWidget->setLayout(bar);
        bar->setContentsMargins(0, 0, 0, 0);
        campbell->addWidget(barWidget);
        campbell->addWidget(page);
        static_cast<QVBoxLayout*>(campbell)->setStretchFactor(page, 1);
    }
    showPoints();
}

void SweepWindow::showPoints() {
    if (!plan_) {
        KvChartData empty;
        const SweepSettings defaults;
        empty.fromRpm = defaults.fromRpm;
        empty.toRpm = defaults.toRpm;
        chart_->showSweep(empty, {});
        table_->setCsv(QString::fromLatin1(kSweepCsvHeader));
    } else {
        chart_->showSweep(kvChartData(*plan_, result_), markersOf(*plan_, result_));
        std::ostringstream csv;
        writeSweepCsv(csv, *plan_, result_);
        table_->setCsv(QString::fromStdString(csv.str()));
    }
    saveTable_->setEnabled(done_ > 0);
    progress_->setRange(0, std::max(total_, 1));
    progress_->setValue(done_);
    showHover(-1);
}

void SweepWindow::run() {
    if (running()) return;
    SweepInputRefusal refusal;
    const std::optional<SweepRequest> request = inputs_->read(&refusal);
    if (!request) return refuse(refusal);
    // The form is read as "Calculer" reads it; a field that does not parse is the form's to say.
    std::optional<GearPairCase> formCase = readCase_();
    if (!formCase) return;
    formCase_ = std::move(formCase);
    const PreparedSweepPlan prepared =
        prepareSweepPlan(*formCase_, request->settings, request->family);
    if (!prepared.errors.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), prepared.errors.join(QStringLiteral("\n\n")));
        return;
    }
    if (prepared.settingProblem) return refuse(inputs_->refusalOf(*prepared.settingProblem));
    if (!prepared.warnings.isEmpty())
        QMessageBox::warning(this, windowTitle(), prepared.warnings.join(QStringLiteral("\n\n")));

    swept_ = true;
    saved_ = false;
    sweptNote_ = prepared.caseNote;
    sweptCase_ = *formCase_;
    outcome_->clear();
    showPlan(prepared);
    progressLabel_->setText(progressText(0, total_, 0.0));
    runner_ = std::make_unique<SweepRunner>(plan_, request->jobs);
    clock_.start();
    poll_.start();
    setRunning(true);
}

void SweepWindow::refuse(const SweepInputRefusal& refusal) {
    QMessageBox::warning(this, windowTitle(), refusal.message);
    if (auto* edit = qobject_cast<QLineEdit*>(refusal.field))
        focusField(edit);
    else if (refusal.field)
        refusal.field->setFocus(Qt::OtherFocusReason);
}

void SweepWindow::cancel() {
    if (!running()) return;
    runner_->cancel();
    cancel_->setEnabled(false);
    progressLabel_->setText(QStringLiteral("Annulation…"));
}

void SweepWindow::poll() {
    if (!runner_) return;
    std::vector<FinishedPoint> finished = runner_->takeFinished();
    for (FinishedPoint& point : finished) {
        result_.curves[std::size_t(point.curve)].of(point.direction)[std::size_t(point.point)] =
            std::move(point.result);
        ++done_;
    }
    if (runner_->done()) return finish();
    if (!finished.empty()) showPoints();
    if (cancel_->isEnabled())
        progressLabel_->setText(progressText(done_, total_, double(clock_.elapsed()) / 1000.0));
}

void SweepWindow::finish() {
    result_ = runner_->wait();
    runner_.reset();
    poll_.stop();
    const double seconds = double(clock_.elapsed()) / 1000.0;
    done_ = finishedPointCount(result_);
    setRunning(false);
    showPoints();
    if (result_.cancelled)
        progressLabel_->setText(QStringLiteral("Balayage annulé : %1 points sur %2 terminés, "
                                               "gardés dans le graphique et le tableau.")
                                    .arg(done_)
                                    .arg(total_));
    else
        progressLabel_->setText(QStringLiteral("Balayage terminé : %1 points en %2 s.")
                                    .arg(done_)
                                    .arg(seconds, 0, 'f', 1));
    outcome_->setText(outcomeText(*plan_, result_));
    emit sweepFinished();
}

void SweepWindow::setRunning(bool running) {
    inputs_->setEnabled(!running);
    run_->setEnabled(!running);
    cancel_->setEnabled(running);
}

QString SweepWindow::progressLine() const {
    return progressLabel_->text();
}

QString SweepWindow::outcomeLine() const {
    return outcome_->text();
}

QString SweepWindow::hoverLine() const {
    return hover_->text();
}

void SweepWindow::showHover(int marker) {
    if (marker < 0 || !plan_) {
        hover_->setText(kHoverHint);
        QToolTip::hideText();
        return;
    }
    // Every point drawn on this place: up and down at one speed both say their figures.
    QStringList texts;
    for (int near : chart_->markersNear(chart_->markerPosition(marker))) {
        const KvMarker& m = chart_->markers()[std::size_t(near)];
        const PointResult& point =
            result_.curves[std::size_t(m.curve)].of(m.direction)[std::size_t(m.point)];
        QString figures = pointFiguresText(m.direction, point);
        if (!plan_->varyKey.empty())
            figures.prepend(
                QStringLiteral("%1 = %2 : ")
                    .arg(QString::fromStdString(plan_->varyKey),
                         QString::fromStdString(plan_->curves[std::size_t(m.curve)].label)));
        texts << figures;
    }
    const QString text = texts.join(QStringLiteral("\n\n"));
    hover_->setText(QString(text)
                        .replace(QStringLiteral("\n\n"), QStringLiteral(" | "))
                        .replace(QLatin1Char('\n'), QStringLiteral(" ; ")));
    QToolTip::showText(
        chart_->viewport()->mapToGlobal(chart_->markerPosition(marker)) + QPoint(12, 12), text,
        chart_);
}

void SweepWindow::replay(int marker) {
    if (!plan_ || marker < 0 || marker >= int(chart_->markers().size())) return;
    // Copies: the chart and the results may be redrawn while the point computes.
    const std::shared_ptr<const SweepPlan> plan = plan_;
    const KvMarker m = chart_->markers()[std::size_t(marker)];
    const PointResult point =
        result_.curves[std::size_t(m.curve)].of(m.direction)[std::size_t(m.point)];
    const SweepCurve& curve = plan->curves[std::size_t(m.curve)];
    const DerivedModel pointModel = replayModel(curve, point, kReplayTurns);

    PointReplay replayed;
    const bool cancelled = computeWithProgress(
        this,
        QStringLiteral("Point %1 tr/min (%2) sur %3 tours…")
            .arg(point.speedRpm, 0, 'f', 1)
            .arg(QString::fromUtf8(directionWord(m.direction)))
            .arg(kReplayTurns),
        [&](const ProgressFn& progress) {
            replayed = replaySweepPoint(pointModel, point, plan->settings.method, progress);
        });
    if (cancelled) return;
    if (!replayed.settled) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Ce point n'a pas d'état établi d'où repartir."));
        return;
    }
    if (!replayed.run.histories) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(replayed.run.failure));
        return;
    }
    emit pointReplayed(pointModel,
                       std::make_shared<const RunHistories>(std::move(*replayed.run.histories)),
                       QStringLiteral("balayage_%1_%2")
                           .arg(qRound(point.speedRpm))
                           .arg(asciiDirection(m.direction)));
}

void SweepWindow::askExportChart(bool campbell) {
    if (!plan_) return;
    // The same images as kinevar-cli draws: the chart at its export size, without markers.
    if (campbell)
        askAndExportChart(this, QStringLiteral("Campbell"), QStringLiteral("balayage_campbell.png"),
                          [this](const QString& path, ImageFormat format) {
                              writeCampbellChart(campbellOf(*plan_), path, format);
                          });
    else
        askAndExportChart(this, QStringLiteral("K_v"), QStringLiteral("balayage_kv.png"),
                          [this](const QString& path, ImageFormat format) {
                              writeKvChart(kvChartData(*plan_, result_), path, format);
                          });
}

void SweepWindow::saveTable(const QString& path) {
    writeWholeFile(QFile::encodeName(path).toStdString(),
                   [this](std::ostream& out) { writeSweepCsv(out, *plan_, result_); });
    saved_ = !running();
}

void SweepWindow::askSaveTable() {
    if (!plan_) return;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Enregistrer le tableau"),
        QDir(recentFolder()).filePath(QStringLiteral("balayage_sweep.csv")),
        QStringLiteral("Tableau CSV (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    try {
        saveTable(path);
    } catch (const FileWriteError& error) {
        QMessageBox::warning(this, QStringLiteral("Enregistrer le tableau"),
                             QString::fromUtf8(error.what()) + QStringLiteral(". ") +
                                 QString::fromStdString(error.diskState()));
    }
}

void SweepWindow::closeEvent(QCloseEvent* event) {
    if (running()) {
        runner_->cancel();
        finish();  // waits for the workers: a pinion turn each at most
    }
    QToolTip::hideText();
    event->accept();
}

}  // namespace kinevar
