#include <algorithm>
#include <string>

#include "check/case_checks.h"
#include "text/number_format.h"

namespace kinevar {

void checkMeshModel(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    if (c.meshModel != MeshModelKind::Periodic) return;
    if (!(c.singleContactRatio > 0.0 && c.singleContactRatio <= 1.0))
        check.error("singleContactRatio",
                    "le rapport de la raideur en contact simple à celle en contact double doit "
                    "être dans ]0, 1].");
    if (!(c.transitionWidth >= 0.0)) {
        check.error("transitionWidth", "la largeur de transition ne peut pas être négative.");
        return;
    }
    // Each ramp is centred on a change in the number of pairs; two ramps may not overlap.
    const double p = c.pitchAngle, contact = c.contactAngle;
    const double widest = std::min(contact - p, 2.0 * p - contact);
    if (c.transitionWidth > 0.0 && c.transitionWidth * p > widest)
        check.error("transitionWidth",
                    "une transition plus large que " + fixedText(std::max(widest / p, 0.0), 3) +
                        " pas chevauche la suivante avec un rapport de conduite de " +
                        fixedText(contact / p, 3) +
                        " (il faut 1 < rapport < 2 pour une transition non nulle).");
}

void checkMeshModelWarnings(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    const double contactRatio = c.contactAngle / c.pitchAngle;
    if (c.meshModel == MeshModelKind::Periodic && contactRatio >= 2.0)
        check.warning("centerDistanceMm",
                      "le rapport de conduite vaut " + fixedText(contactRatio, 3) +
                          " : plus de deux paires de dents en contact. Le modèle périodique donne "
                          "alors kMax dès deux paires, et « singleContactRatio » ne décrit plus "
                          "que les instants à une seule paire.");
}

}  // namespace kinevar
