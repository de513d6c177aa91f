#include "sweep/sweep_case.h"

#include <climits>
#include <cmath>

namespace kinevar {

bool readBySweep(const std::string& field) {
    return field != "pointsPerTurn" && field != "turnCount" && field != "inputSpeedRpm";
}

std::vector<CaseProblem> sweepCaseProblems(const GearPairCase& derivedCase) {
    std::vector<CaseProblem> problems = validateCase(derivedCase);
    // The sweep replaces the load torque by the one that balances the motor torque: a warning
    // that they do not balance would contradict it.
    std::erase_if(problems, [](const CaseProblem& p) {
        return !readBySweep(p.field) ||
               (p.field == "loadTorque" && p.severity == Severity::Warning);
    });
    return problems;
}

std::optional<SweepSettingProblem> checkSweepWindows(const SweepPlan& plan) {
    for (const SweepCurve& curve : plan.curves) {
        // The longest window: one pinion turn at the lowest speed.
        const double steps = std::round(curve.derivedCase.z1) *
                             double(stepsPerMeshAt(curve, plan.settings, plan.settings.fromRpm));
        if (steps <= double(INT_MAX)) continue;
        return SweepSettingProblem{"from",
                                   "vitesse trop basse, un tour du pignon demanderait plus de " +
                                       std::to_string(INT_MAX) + " pas de temps."};
    }
    return std::nullopt;
}

}  // namespace kinevar
