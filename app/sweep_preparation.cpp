#include "sweep_preparation.h"

#include "api/kinevar_sweep.h"
#include "sweep/sweep_report.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

QString noteFor(const SweepCurve& curve, bool formClassic) {
    const GearPairCase& c = curve.model.gearCase();
    const QString model =
        c.meshModel == MeshModelKind::Geometric
            ? QStringLiteral("modèle d'engrènement géométrique (corrections de tête %1 et %2 µm)")
                  .arg(QString::fromStdString(shortestText(c.pinionTipReliefUm)),
                       QString::fromStdString(shortestText(c.wheelTipReliefUm)))
            : QStringLiteral("modèle d'engrènement périodique (ρ = %1, r = %2%3)")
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

PreparedSweepPlan prepareSweepPlan(GearPairCase formCase, const SweepSettings& settings,
                                   const SweepFamily& family) {
    const CaseSweepPlan planned = planCaseSweep(std::move(formCase), settings, family);
    PreparedSweepPlan prepared;
    for (const std::string& error : planned.errors)
        prepared.errors << QString::fromStdString(error);
    for (const std::string& warning : planned.warnings)
        prepared.warnings << QString::fromStdString(warning);
    prepared.errorField = QString::fromStdString(planned.errorField);
    prepared.settingProblem = planned.settingProblem;
    if (!planned.plan) return prepared;
    prepared.caseNote = noteFor(planned.plan->curves.front(), planned.caseWasClassic);
    if (planned.plan->curves.size() > 1)
        prepared.caseNote += QStringLiteral(" Famille de %1 courbes sur %2.")
                                 .arg(planned.plan->curves.size())
                                 .arg(QString::fromStdString(family.key));
    prepared.plan = planned.plan;
    return prepared;
}

}  // namespace kinevar
