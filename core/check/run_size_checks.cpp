#include <string>

#include "check/case_checks.h"
#include "sim/run_histories.h"
#include "sim/step_count.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

std::string formatBytes(double bytes) {
    std::string text;
    if (bytes >= 1e9) {
        appendFixed(text, bytes / 1e9, 0, 1);
        return text + " Go";
    }
    appendFixed(text, bytes / 1e6, 0, 1);
    return text + " Mo";
}

}  // namespace

void checkRunSize(ProblemCollector& check, const ValidationLimits& limits) {
    const GearPairCase& c = check.gearCase();
    const auto stepCount = stepCountFor(c.turnCount, c.omega, c.timeStep);
    if (!stepCount) {
        check.error("pointsPerTurn",
                    "avec « Nb de tours » = " + std::to_string(c.turnCount) +
                        ", le nombre de pas dépasse la capacité d'un entier 32 bits.");
        return;
    }
    const double bytes = static_cast<double>(historyBytes(8, *stepCount));
    if (limits.memoryBytes != 0 && bytes > static_cast<double>(limits.memoryBytes)) {
        std::string why =
            "avec « Nb de tours » = " + std::to_string(c.turnCount) + ", les historiques (" +
            std::to_string(*stepCount) + " colonnes) demanderaient " + formatBytes(bytes) +
            " de mémoire, mais seuls " + formatBytes(static_cast<double>(limits.memoryBytes)) +
            " sont disponibles";
        if (!limits.memorySource.empty()) why += " (" + limits.memorySource + ")";
        check.error("pointsPerTurn", why + ".");
    }
}

}  // namespace kinevar
