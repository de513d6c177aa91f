#include "check/case_checks.h"

namespace kinevar {

// The rating's own inputs; the geometry and the load are the simulation's and checked with it.
void checkIsoRating(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    if (c.isoAccuracyClass < 1 || c.isoAccuracyClass > 11)
        check.error("isoAccuracyClass", "l'ISO 1328-1:2013 définit les classes 1 à 11.");
    if (!(c.isoSigmaHlim > 0.0))
        check.error("isoSigmaHlim", "la contrainte limite σ_Hlim doit être positive (N/mm²).");
    if (!(c.isoApplicationFactor > 0.0))
        check.error("isoApplicationFactor", "le facteur d'application K_A doit être positif.");
}

}  // namespace kinevar
