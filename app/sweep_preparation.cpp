#include "sweep_preparation.h"

#include <cmath>

#include "mesh/derived_model.h"
#include "model/case_fields.h"
#include "sweep/sweep_case.h"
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
    PreparedSweepPlan prepared;
    const bool formClassic = formCase.meshModel == MeshModelKind::Classic;
    // The classic model settles to K_v = 1 at every speed: its sweep is the periodic model's.
    if (formClassic) formCase.meshModel = MeshModelKind::Periodic;
    auto plan = std::make_shared<SweepPlan>();
    plan->settings = settings;
    plan->varyKey = family.key;

    // The case of each curve: the form's, then with each value of the family.
    std::vector<std::pair<GearPairCase, std::string>> cases;  // case, label
    if (family.key.empty()) {
        cases.emplace_back(formCase, std::string());
    } else {
        const InputField& input = *findInputField(family.key);
        for (double value : family.values) {
            GearPairCase c = formCase;
            const std::string text = shortestText(value);
            if (input.type == FieldType::Integer) {
                if (!(value == std::floor(value) && std::fabs(value) <= 2147483647.0)) {
                    prepared.errorField = QString::fromStdString(family.key);
                    prepared.errors << QStringLiteral(
                                           "Famille : %1 = %2 : un nombre entier est "
                                           "attendu.")
                                           .arg(QString::fromStdString(describeField(family.key)),
                                                QString::fromStdString(text));
                    return prepared;
                }
                c.*(input.integer) = std::int32_t(value);
            } else {
                c.*(input.real) = value;
            }
            cases.emplace_back(c, text);
        }
    }
    for (const auto& [c, label] : cases) {
        const DerivedModel model = derive(c).model;
        const QString origin = label.empty() ? QString()
                                             : QStringLiteral("Famille : %1 = %2 : ")
                                                   .arg(QString::fromStdString(family.key),
                                                        QString::fromStdString(label));
        for (const CaseProblem& problem : sweepCaseProblems(model)) {
            const QString message = origin + QString::fromStdString(problem.message);
            if (problem.severity == Severity::Warning) {
                prepared.warnings << message;
                continue;
            }
            if (prepared.errors.isEmpty())
                prepared.errorField = QString::fromStdString(problem.field);
            prepared.errors << message;
        }
        if (!prepared.errors.isEmpty()) return prepared;
        plan->curves.push_back(prepareSweepCurve(model, settings, label));
    }
    plan->baseCase = derive(formCase).model.gearCase();
    prepared.settingProblem = checkSweepWindows(*plan);
    if (prepared.settingProblem) return prepared;
    prepared.caseNote = noteFor(plan->curves.front(), formClassic);
    if (plan->curves.size() > 1)
        prepared.caseNote += QStringLiteral(" Famille de %1 courbes sur %2.")
                                 .arg(plan->curves.size())
                                 .arg(QString::fromStdString(family.key));
    prepared.plan = std::move(plan);
    return prepared;
}

}  // namespace kinevar
