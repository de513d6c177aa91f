#include "sweep/sweep_case.h"

namespace kinevar {

bool readBySweep(const std::string& field) {
    return field != "pointsPerTurn" && field != "turnCount" && field != "inputSpeedRpm";
}

std::vector<CaseProblem> sweepCaseProblems(const GearPairCase& derivedCase) {
    std::vector<CaseProblem> problems = validateCase(derivedCase);
    std::erase_if(problems, [](const CaseProblem& p) { return !readBySweep(p.field); });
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
