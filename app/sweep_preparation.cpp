#include "sweep_preparation.h"

#include "mesh/derived_model.h"
#include "sweep/sweep_case.h"
#include "sweep/sweep_report.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

QString noteFor(const SweepCurve& curve, bool formClassic) {
    const GearPairCase& c = curve.model.gearCase();
    const QString model =
        QStringLiteral("modèle d'engrènement périodique (ρ = %1, r = %2%3)")
            .arg(QString::fromStdString(shortestText(c.singleContactRatio)),
                 QString::fromStdString(shortestText(c.transitionWidth)),
                 c.tensileContact ? QStringLiteral(", contact en traction") : QString());
    QString note = formClassic ? QStringLiteral(
                                     "Le formulaire choisit le modèle classique, dont le "
                                     "régime établi donne K_v = 1 : le balayage prend le ") +
                                     model
                               : QStringLiteral("Balayage du cas du formulaire, ") + model;
    return note + QStringLiteral(" ; ") + QString::fromStdString(balancedTorqueText(curve));
}

}  // namespace

PreparedSweepPlan prepareSweepPlan(GearPairCase formCase, const SweepSettings& settings) {
    PreparedSweepPlan prepared;
    const bool formClassic = formCase.meshModel == MeshModelKind::Classic;
    // The classic model settles to K_v = 1 at every speed: a sweep is the periodic model's.
    formCase.meshModel = MeshModelKind::Periodic;
    const DerivedModel model = derive(formCase).model;
    for (const CaseProblem& problem : sweepCaseProblems(model)) {
        const QString message = QString::fromStdString(problem.message);
        if (problem.severity == Severity::Warning) {
            prepared.warnings << message;
            continue;
        }
        if (prepared.errors.isEmpty()) prepared.errorField = QString::fromStdString(problem.field);
        prepared.errors << message;
    }
    if (!prepared.errors.isEmpty()) return prepared;

    auto plan = std::make_shared<SweepPlan>();
    plan->settings = settings;
    plan->baseCase = model.gearCase();
    plan->curves.push_back(prepareSweepCurve(model, settings));
    prepared.settingProblem = checkSweepWindows(*plan);
    if (prepared.settingProblem) return prepared;
    prepared.caseNote = noteFor(plan->curves.front(), formClassic);
    prepared.plan = std::move(plan);
    return prepared;
}

}  // namespace kinevar
