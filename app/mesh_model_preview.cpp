#include "mesh_model_preview.h"

#include <QLabel>
#include <QStackedLayout>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "check/case_validation.h"
#include "mesh/derived_model.h"
#include "mesh/geometric_law.h"
#include "mesh/tooth_pair_from_case.h"
#include "tooth_pair_drawing.h"

namespace kinevar {
namespace {

// The refusals that leave no teeth to draw: those of the inputs the tooth model reads.
QStringList toothProblems(const DerivedModel& model) {
    QStringList reasons;
    for (const CaseProblem& problem : validateCase(model)) {
        const auto& inputs = GeometricLaw::kInputs;
        if (problem.severity == Severity::Error &&
            std::find(inputs.begin(), inputs.end(), problem.field) != inputs.end())
            reasons << QString::fromStdString(problem.message);
    }
    return reasons;
}

}  // namespace

MeshModelPreview::MeshModelPreview(QWidget* parent)
    : QWidget(parent), drawing_(new ToothPairDrawing), problem_(new QLabel) {
    setObjectName(QStringLiteral("meshModelPreview"));
    problem_->setObjectName(QStringLiteral("meshPreviewProblem"));
    problem_->setWordWrap(true);
    problem_->setAlignment(Qt::AlignCenter);
    problem_->setMargin(20);
    problem_->setStyleSheet(QStringLiteral("color: #a00;"));

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(drawing_, 1);

    pages_ = new QStackedLayout(this);
    pages_->addWidget(content);
    pages_->addWidget(problem_);
}

void MeshModelPreview::showProblem(const QString& reason) {
    problem_->setText(reason);
    pages_->setCurrentWidget(problem_);
}

QString MeshModelPreview::problem() const {
    return pages_->currentWidget() == problem_ ? problem_->text() : QString();
}

void MeshModelPreview::showCase(const GearPairCase& enteredInputs) {
    GearPairCase asGeometric = enteredInputs;
    asGeometric.meshModel = MeshModelKind::Geometric;
    const Derivation derivation = derive(asGeometric);
    const QStringList reasons = toothProblems(derivation.model);
    if (!reasons.isEmpty()) return showProblem(reasons.join(QStringLiteral("\n\n")));
    const GearPairCase& derived = derivation.model.gearCase();
    drawing_->showTeeth(toothPairInputs(derived));
    pages_->setCurrentIndex(0);
}

}  // namespace kinevar
