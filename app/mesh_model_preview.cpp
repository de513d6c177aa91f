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
#include "plot/chart_view.h"
#include "plot/tooth_mesh_charts.h"
#include "report/mesh_report.h"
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
    : QWidget(parent),
      drawing_(new ToothPairDrawing),
      chartsLayout_(new QVBoxLayout),
      problem_(new QLabel) {
    setObjectName(QStringLiteral("meshModelPreview"));
    problem_->setObjectName(QStringLiteral("meshPreviewProblem"));
    problem_->setWordWrap(true);
    problem_->setAlignment(Qt::AlignCenter);
    problem_->setMargin(20);
    problem_->setStyleSheet(QStringLiteral("color: #a00;"));

    auto* content = new QWidget;
    content->setLayout(chartsLayout_);
    chartsLayout_->setContentsMargins(0, 0, 0, 0);

    pages_ = new QStackedLayout(this);
    pages_->addWidget(content);
    pages_->addWidget(problem_);
}

MeshModelPreview::~MeshModelPreview() {
    if (drawing_ && !drawing_->parent()) delete drawing_;
}

void MeshModelPreview::showProblem(const QString& reason) {
    problem_->setText(reason);
    drawing_->showMessage(
        QStringLiteral("Pas de dentures à dessiner : la raison est donnée à droite."));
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
    // The report and the charts at the case's own torque: 100 % of it.
    const MeshReport report = meshReport(derived, {100.0});
    const std::vector<NamedMeshReport> mesh = {{QString(), &report}};
    showCharts({meshStiffnessChart(mesh), transmissionErrorChart(mesh)});
    pages_->setCurrentIndex(0);
}

void MeshModelPreview::showCharts(std::vector<CurveChart*> charts) {
    // The views own their charts: replacing the views replaces the charts.
    for (ChartView* view : chartViews_) delete view;
    chartViews_.clear();
    for (CurveChart* chart : charts) {
        auto* view = new ChartView(chart);
        view->setMinimumHeight(340);
        connect(view, &ChartView::resetRequested, chart, &CurveChart::resetZoom);
        chartsLayout_->addWidget(view, 1);
        view->show();  // at once, rather than when the layout gets round to it
        chartViews_.push_back(view);
    }
}

std::vector<CurveChart*> MeshModelPreview::charts() const {
    std::vector<CurveChart*> charts;
    for (const ChartView* view : chartViews_) charts.push_back(view->curveChart());
    return charts;
}

}  // namespace kinevar
