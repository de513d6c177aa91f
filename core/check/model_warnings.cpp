#include <cmath>
#include <string>

#include "check/case_checks.h"
#include "sim/stability.h"
#include "text/number_format.h"

namespace kinevar {

void checkModelWarnings(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    const double omegaMax = highestNaturalFrequency(check.model());
    if (beyondStabilityLimit(c.timeStep, omegaMax)) {
        check.warning(
            "pointsPerTurn",
            "le pas de temps dépasse la limite de stabilité du schéma explicite (fréquence "
            "propre la plus haute " +
                shortestText(std::round(omegaMax)) +
                " rad/s) ; les résultats vont diverger. Il faut au moins " +
                std::to_string(smallestStablePointsPerTurn(c, omegaMax)) + " points par tour.");
    }
    const double contactRatio = c.contactAngle / c.pitchAngle;
    if (contactRatio < 1.0) {
        check.warning("centerDistanceMm",
                      "le rapport de conduite vaut " + fixedText(contactRatio, 3) +
                          ", moins de 1 : l'engrènement n'est pas continu et la raideur "
                          "d'engrènement tombe à zéro entre deux dents. Réduire l'entraxe ou "
                          "augmenter les coefficients de saillie.");
    }
}

}  // namespace kinevar
