#include "mesh_model_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "check/case_validation.h"
#include "data_exchange.h"
#include "dialog_font.h"
#include "form_widgets.h"
#include "mesh/derived_model.h"
#include "mesh_model_preview.h"
#include "model/case_fields.h"
#include "svg_pixmap.h"
#include "tooth_pair_drawing.h"

namespace kinevar {
namespace {

const InputField& field(std::string_view key) {
    return *findInputField(key);
}

QString labelOf(std::string_view key) {
    const std::string_view label = field(key).label;
    return QString::fromUtf8(label.data(), qsizetype(label.size()));
}

template <typename Widget>
Widget* named(Widget* widget, std::string_view key) {
    widget->setObjectName(QString::fromUtf8(key.data(), qsizetype(key.size())));
    return widget;
}

// The tooth-geometry model's numeric inputs, in the order the dialog shows them.
constexpr std::string_view kToothKeys[] = {"toolDedendumCoef",      "toolTipRadiusCoef",
                                           "pinionTipReliefUm",     "wheelTipReliefUm",
                                           "pinionTipReliefLength", "wheelTipReliefLength"};

}  // namespace

CMeshModelDlg::CMeshModelDlg(const GearPairCase& formCase, bool fastStep, QWidget* parent)
    : QDialog(parent),
      case_(formCase),
      fastStep_(fastStep),
      model_(named(new QComboBox, "meshModel")),
      ratio_(named(new QLineEdit, "singleContactRatio")),
      width_(named(new QLineEdit, "transitionWidth")),
      tensile_(named(new QCheckBox(labelOf("tensileContact")), "tensileContact")),
      shape_(named(new QComboBox, "tipReliefShape")),
      fast_(named(new QCheckBox(QStringLiteral("Pas rapide (modèle périodique seulement)")),
                  "fastStep")),
      preview_(new MeshModelPreview),
      previewTimer_(new QTimer(this)) {
    setFont(dialogFont());
    setWindowTitle(QStringLiteral("Modèle d'engrènement"));
    setWindowIcon(appIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The items in the order of the choice's names, as the data exchange expects.
    for (const std::string_view label : kMeshModelLabels)
        model_->addItem(QString::fromUtf8(label.data(), qsizetype(label.size())));
    fast_->setToolTip(QStringLiteral(
        "Un réglage de la fenêtre, pas une entrée du cas : les calculs suivants résolvent chaque "
        "pas par la structure des matrices (environ 14 fois plus vite). Même schéma à l'arrondi "
        "près, mais pas au bit près : les fichiers diffèrent de ceux du pas exact."));

    for (QWidget* input : {static_cast<QWidget*>(ratio_), static_cast<QWidget*>(width_),
                           static_cast<QWidget*>(tensile_)})
        input->setToolTip(fieldToolTip(field(input->objectName().toStdString())));
    auto* inputs = new QFormLayout;
    inputs->addRow(QStringLiteral("Modèle"), model_);
    inputs->addRow(labelOf("singleContactRatio"), ratio_);
    inputs->addRow(labelOf("transitionWidth"), width_);
    inputs->addRow(tensile_);
    for (std::string_view key : kToothKeys) {
        auto* edit = named(new QLineEdit, key);
        edit->setToolTip(fieldToolTip(field(key)));
        toothEdits_.push_back(edit);
        inputs->addRow(labelOf(key), edit);
    }
    shape_->addItem(QStringLiteral("linéaire"));
    shape_->addItem(QStringLiteral("parabolique"));
    shape_->setToolTip(fieldToolTip(field("tipReliefShape")));
    inputs->addRow(labelOf("tipReliefShape"), shape_);
    auto* note = new QLabel(QStringLiteral(
        "Modèle périodique : raideur kMax en contact double, ρ·kMax en contact simple (0 < ρ ≤ 1 ; "
        "0,5 garde les niveaux du modèle classique, l'ISO 6336-1 donne environ 0,57), transitions "
        "linéaires de largeur r pas (0 : onde rectangulaire), jeu traité comme une fonction de "
        "jeu. Modèle géométrique : raideur de chaque paire de dents d'après la géométrie, les "
        "modules d'Young et coefficients de Poisson du formulaire, l'outil et les corrections de "
        "tête ; il ne lit ni kMax, ni ρ, ni r. Le modèle classique ne lit aucune de ces "
        "valeurs."));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #555;"));
    // What a rectangular wave does to the dynamic factor, where the user chooses r.
    auto* rectangular = new QLabel(QStringLiteral(
        "Avec r = 0, la raideur saute de ρ·kMax à kMax quand une deuxième paire entre en prise : "
        "la force bondit alors à W/ρ (W la force statique), si bien qu'aux basses vitesses le "
        "facteur dynamique K_v tend vers 1/ρ (2 pour ρ = 0,5) et non vers 1. Avec r ≥ 0,1 il "
        "tend vers 1. Des transitions plus douces, ou un modèle de la géométrie des dentures, "
        "donnent une image plus physique de l'entrée en prise."));
    rectangular->setObjectName(QStringLiteral("rectangularWaveNote"));
    rectangular->setWordWrap(true);
    rectangular->setStyleSheet(QStringLiteral("color: #555;"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CMeshModelDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMeshModelDlg::reject);

    auto* column = new QVBoxLayout;
    column->addLayout(inputs);
    column->addWidget(note);
    column->addWidget(rectangular);
    column->addSpacing(6);
    column->addWidget(fast_);
    column->addWidget(preview_->drawing(), 1);
    column->addStretch(0);  // takes the room only while the drawing is hidden
    auto* columnWidget = new QWidget;
    columnWidget->setLayout(column);
    columnWidget->setMinimumWidth(fontMetrics().averageCharWidth() * 70);
    column->setContentsMargins(0, 0, 0, 0);
    preview_->drawing()->setMinimumHeight(fontMetrics().height() * 16);
    preview_->setMinimumWidth(fontMetrics().averageCharWidth() * 150);
    auto* sides = new QHBoxLayout;
    sides->addWidget(columnWidget);
    sides->addWidget(preview_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addWidget(buttons);

    // A pause in the typing long enough to be a pause, short enough to feel immediate.
    previewTimer_->setObjectName(QStringLiteral("previewTimer"));
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(300);
    connect(previewTimer_, &QTimer::timeout, this, &CMeshModelDlg::refreshPreview);
    for (QLineEdit* edit : toothEdits_)
        connect(edit, &QLineEdit::textChanged, this, &CMeshModelDlg::schedulePreview);
    connect(shape_, &QComboBox::currentIndexChanged, this, &CMeshModelDlg::schedulePreview);
    connect(model_, &QComboBox::currentIndexChanged, this, &CMeshModelDlg::showModelInputs);
    UpdateData(false);
    fast_->setChecked(fastStep_);
    showModelInputs();
}

void CMeshModelDlg::DoDataExchange(DataExchange& dx) {
    dx.choice(*model_, field("meshModel"));
    dx.text(*ratio_, field("singleContactRatio"));
    dx.text(*width_, field("transitionWidth"));
    dx.flag(*tensile_, field("tensileContact"));
    for (QLineEdit* edit : toothEdits_) dx.text(*edit, field(edit->objectName().toStdString()));
    dx.choice(*shape_, field("tipReliefShape"));
}

bool CMeshModelDlg::UpdateData(bool saveAndValidate) {
    return exchangeWithCase(*this, saveAndValidate, case_,
                            [this](DataExchange& dx) { DoDataExchange(dx); });
}

void CMeshModelDlg::showModelInputs() {
    const auto model = MeshModelKind(model_->currentIndex());
    std::vector<QWidget*> inputs = {ratio_, width_, tensile_, shape_};
    inputs.insert(inputs.end(), toothEdits_.begin(), toothEdits_.end());
    for (QWidget* input : inputs)
        input->setEnabled(modelReads(field(input->objectName().toStdString()), model));
    fast_->setEnabled(isPhaseBased(model));
    const bool geometric = model == MeshModelKind::Geometric;
    preview_->setVisible(geometric);
    preview_->drawing()->setVisible(geometric);
    previewTimer_->stop();  // an edit waiting for the preview is shown now, or never
    if (geometric) refreshPreview();
    // The rectangular wave's note is the periodic model's; the tooth-geometry model's place
    // goes to its preview.
    findChild<QLabel*>(QStringLiteral("rectangularWaveNote"))->setVisible(!geometric);
    fitToContent();
}

void CMeshModelDlg::fitToContent() {
    // As adjustSize, but up to the whole screen rather than two thirds of it: the preview's
    // charts need their height to show their axes.
    layout()->activate();
    QSize wanted = sizeHint();
    if (const QScreen* display = screen())
        wanted = wanted.boundedTo(display->availableGeometry().size() - QSize(40, 80));
    resize(wanted.expandedTo(minimumSizeHint()));
}

void CMeshModelDlg::schedulePreview() {
    if (preview_->isVisibleTo(this)) previewTimer_->start();
}

void CMeshModelDlg::flushPreview() {
    if (!previewTimer_->isActive()) return;
    previewTimer_->stop();
    refreshPreview();
}

void CMeshModelDlg::refreshPreview() {
    GearPairCase entered = case_;
    DataExchange dx(true, entered);
    DoDataExchange(dx);
    if (dx.failed())
        preview_->showProblem(dx.failureMessage());
    else
        preview_->showCase(entered);
}

void CMeshModelDlg::accept() {
    const GearPairCase shown = case_;
    if (!UpdateData(true)) return;
    if (!acceptMeshInputs()) {
        case_ = shown;  // nothing refused is taken
        return;
    }
    fastStep_ = fast_->isChecked();
    QDialog::accept();
}

// The run's own checks of the mesh inputs, on the form's case as a run would derive it: the
// messages are the ones "Calculer" would give. Problems of the form's other inputs are left to
// "Calculer".
bool CMeshModelDlg::acceptMeshInputs() {
    QStringList messages;
    QLineEdit* first = nullptr;
    for (const CaseProblem& problem : validateCase(derive(case_).model)) {
        if (problem.severity != Severity::Error) continue;
        QLineEdit* edit = problem.field == "singleContactRatio" ? ratio_
                          : problem.field == "transitionWidth"  ? width_
                                                                : nullptr;
        for (QLineEdit* tooth : toothEdits_)
            if (tooth->objectName().toStdString() == problem.field) edit = tooth;
        if (!edit) continue;
        messages << QString::fromStdString(problem.message);
        if (!first) first = edit;
    }
    if (!first) return true;
    QMessageBox::critical(this, windowTitle(), messages.join(QStringLiteral("\n\n")));
    focusField(first);
    return false;
}

void copyMeshModelInputs(const GearPairCase& from, GearPairCase& to) {
    for (const InputField& input : inputFields().subspan(kFormInputCount)) {
        switch (input.type) {
            case FieldType::Integer:
                to.*(input.integer) = from.*(input.integer);
                break;
            case FieldType::Real:
                to.*(input.real) = from.*(input.real);
                break;
            case FieldType::Choice:
                setChoiceIndex(to, input, choiceIndex(from, input));
                break;
            case FieldType::Boolean:
                to.*(input.flag) = from.*(input.flag);
                break;
        }
    }
}

}  // namespace kinevar
