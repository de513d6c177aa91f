#include "sweep/sweep_case.h"

#include "check/problem_collector.h"

namespace kinevar {

bool readBySweep(const std::string& field) {
    return field != "pointsPerTurn" && field != "turnCount" && field != "inputSpeedRpm";
}

std::vector<CaseProblem> sweepCaseProblems(const DerivedModel& model) {
    std::vector<CaseProblem> problems = validateCase(model);
    // The sweep replaces the load torque by the one that balances the motor torque: a warning
    // that they do not balance would contradict it.
    std::erase_if(problems, [](const CaseProblem& p) {
        return !readBySweep(p.field) ||
               (p.field == "loadTorque" && p.severity == Severity::Warning);
    });
    if (hasErrors(problems)) return problems;
    // A run of such a case still gives histories; a sweep would have no K_v to report.
    ProblemCollector check(model, problems);
    const GearPairCase& c = model.gearCase();
    if (c.motorTorqueSi == 0.0)
        check.error("motorTorque",
                    "le balayage rapporte K_v = force de contact maximale / force statique "
                    "(couple moteur / rb1) : un couple moteur nul ne donne aucune force statique.");
    if (c.maxMeshStiffness == 0.0)
        check.error("maxMeshStiffness",
                    "sans raideur d'engrènement les dents ne transmettent aucune force : le "
                    "balayage n'aurait rien à mesurer.");
    else if (!(c.contactAngle > 0.0))
        check.error("centerDistanceMm",
                    "à cet entraxe les dents ne se touchent jamais (rapport de conduite nul) : "
                    "le balayage n'aurait aucune force à mesurer.");
    return problems;
}

std::optional<SweepSettingProblem> checkSweepWindows(const SweepPlan& plan) {
    for (const SweepCurve& curve : plan.curves) {
        // The longest window: one pinion turn at the lowest speed.
        if (stepsPerMeshAt(curve, plan.settings, plan.settings.fromRpm) != 0) continue;
        return SweepSettingProblem{"from",
                                   "vitesse trop basse, un tour du pignon demanderait plus de " +
                                       std::to_string(kMaxWindowSteps) + " pas de temps."};
    }
    return std::nullopt;
}

}  // namespace kinevar
