#include "gear_pair_dlg.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "about_dialog.h"
#include "data_exchange.h"
#include "dialog_font.h"
#include "dialog_units.h"
#include "form_template.h"
#include "form_widgets.h"
#include "mesh/mesh_law.h"
#include "mesh_model_dlg.h"
#include "model/case_fields.h"
#include "svg_pixmap.h"
#include "sweep_window.h"
#include "text/version.h"
#include "window_beside_form.h"

namespace kinevar {

CGearPairDlg::CGearPairDlg(QWidget* parent) : QDialog(parent) {
    setFont(dialogFont());
    const DialogUnits units(font());
    setWindowTitle(QString::fromUtf8(kProductName));
    // A top-level window of its own (shown in the task bar) with minimise and maximise boxes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    form_ = new QWidget(this);
    form_->setGeometry(units.toPixels(kFormRect));
    FormWidgets widgets = buildFormWidgets(*form_, units);
    calculate_ = widgets.calculate;
    cancel_ = widgets.cancel;
    meshModel_ = widgets.meshModel;
    sweep_ = widgets.sweep;
    edits_ = std::move(widgets.edits);
    setFixedSize(form_->size());

    connect(calculate_, &QPushButton::clicked, this, &CGearPairDlg::OnCalculate);
    connect(cancel_, &QPushButton::clicked, this, &CGearPairDlg::reject);
    connect(meshModel_, &QPushButton::clicked, this, &CGearPairDlg::OnMeshModel);
    connect(sweep_, &QPushButton::clicked, this, &CGearPairDlg::OnSweep);
    for (QLineEdit* edit : edits_) {
        connect(edit, &QLineEdit::returnPressed, this, &CGearPairDlg::accept);
        connect(edit, &QLineEdit::editingFinished, this, &CGearPairDlg::caseChanged);
    }
    OnInitDialog();
}

// The sweep window goes first: it cancels a sweep still running and waits for its workers. The
// fields, which may lose the focus as it goes, no longer tell it of their edits.
CGearPairDlg::~CGearPairDlg() {
    for (QLineEdit* edit : edits_) edit->disconnect(this);
    sweepWindow_.reset();
}

bool CGearPairDlg::OnInitDialog() {
    UpdateData(false);

    // Linux has no system menu to extend: the case-file commands and the About item go into the
    // form's context menu.
    addCommand(QStringLiteral("&Ouvrir un cas…"), QStringLiteral("openCaseAction"),
               QKeySequence::Open, [this] { OnOpenCase(); });
    addCommand(QStringLiteral("&Enregistrer le cas…"), QStringLiteral("saveCaseAction"),
               QKeySequence::Save, [this] { OnSaveCase(); });
    addCommand(QStringLiteral("&Modèle d'engrènement…"), QStringLiteral("meshModelAction"),
               QKeySequence(Qt::CTRL | Qt::Key_M), [this] { OnMeshModel(); });
    addCommand(QStringLiteral("&Balayage en vitesse…"), QStringLiteral("sweepAction"),
               QKeySequence(Qt::CTRL | Qt::Key_B), [this] { OnSweep(); });
    setUpComparison();
    setUpReport();
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    addCommand(
        QStringLiteral("&À propos de ") + QString::fromUtf8(kProductName) + QStringLiteral("..."),
        QStringLiteral("aboutAction"), QKeySequence(Qt::Key_F1),
        [this] { OnSysCommand(kAboutCommand); });
    setContextMenuPolicy(Qt::ActionsContextMenu);

    setWindowIcon(appIcon());
    cancel_->setFocus();
    return true;
}

void CGearPairDlg::addCommand(const QString& text, const QString& name,
                              const QKeySequence& shortcut, std::function<void()> command) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(command));
    addAction(action);
}

void CGearPairDlg::OnSysCommand(unsigned id) {
    if ((id & 0xFFF0) != kAboutCommand) return;
    CAboutDialog about(this);
    about.exec();
}

void CGearPairDlg::DoDataExchange(DataExchange& dx) {
    const auto fields = formFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        dx.text(*edits_[i], *findInputField(fields[i].key));
}

bool CGearPairDlg::UpdateData(bool saveAndValidate) {
    if (!exchangeWithCase(*this, saveAndValidate, case_,
                          [this](DataExchange& dx) { DoDataExchange(dx); }))
        return false;
    showMeshModel();
    return true;
}

void CGearPairDlg::showMeshModel() {
    const std::string_view label = meshModelLabel(case_.meshModel);
    const QString model = QString::fromUtf8(label.data(), qsizetype(label.size()));
    meshModel_->setText(QStringLiteral("Engrènement %1…").arg(model));
    const bool fast = fastStep_ && isPhaseBased(case_.meshModel);
    meshModel_->setToolTip(QStringLiteral("Modèle d'engrènement %1%2 (Ctrl+M)")
                               .arg(model, fast ? QStringLiteral(", pas rapide") : QString()));
}

void CGearPairDlg::OnMeshModel() {
    if (running_) return;
    // The dialog checks the transition width against the geometry as typed, when it parses.
    GearPairCase typed = case_;
    DataExchange dx(true, typed);
    DoDataExchange(dx);
    CMeshModelDlg dialog(dx.failed() ? case_ : typed, fastStep_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    copyMeshModelInputs(dialog.gearCase(), case_);
    fastStep_ = dialog.fastStep();
    showMeshModel();
    caseChanged();
}

void CGearPairDlg::caseChanged() {
    if (sweepWindow_) sweepWindow_->formChanged();
}

std::optional<GearPairCase> CGearPairDlg::typedCase() {
    GearPairCase typed = case_;
    DataExchange dx(true, typed);
    DoDataExchange(dx);
    if (dx.failed()) return std::nullopt;
    return typed;
}

void CGearPairDlg::OnSweep() {
    if (!sweepWindow_) {
        // No parent: a window of its own beside the form, which the form's modality leaves live.
        sweepWindow_ = std::make_unique<SweepWindow>(
            [this]() -> std::optional<GearPairCase> {
                if (!UpdateData(true)) return std::nullopt;
                return case_;
            },
            [this] { return typedCase(); });
        connect(sweepWindow_.get(), &SweepWindow::pointReplayed, this,
                &CGearPairDlg::pointResultsAvailable);
        // Beside the form where the screen has room; over it otherwise, as the work goes on there.
        (void)placeBesideForm(*this, *sweepWindow_);
        if (!caseFile_.isEmpty()) sweepWindow_->takeCaseFile(caseFile_);
    }
    sweepWindow_->openOnForm();
}

void CGearPairDlg::accept() {
    if (running_ || !UpdateData(true)) return;
    QDialog::accept();
}

void CGearPairDlg::reject() {
    if (running_) return;
    if (sweepWindow_ && sweepWindow_->holdsUnsavedResults() && !confirmLosingSweep()) return;
    QDialog::reject();
}

bool CGearPairDlg::confirmLosingSweep() {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    sweepWindow_->running()
                        ? QStringLiteral("Un balayage en vitesse est en cours : fermer Kinevar "
                                         "l'arrête et perd ses points.")
                        : QStringLiteral("Le balayage en vitesse tient des points qui ne sont "
                                         "enregistrés dans aucun fichier (« Enregistrer le "
                                         "tableau… ») : fermer Kinevar les perd."),
                    QMessageBox::NoButton, this);
    // The first button keeps everything: Escape and Enter both answer it.
    QPushButton* stay = box.addButton(QStringLiteral("Rester"), QMessageBox::RejectRole);
    QPushButton* close = box.addButton(QStringLiteral("Fermer Kinevar"), QMessageBox::AcceptRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    if (box.clickedButton() != close) {
        sweepWindow_->show();
        sweepWindow_->raise();
        return false;
    }
    return true;
}

}  // namespace kinevar
