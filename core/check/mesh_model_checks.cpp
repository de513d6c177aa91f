#include <algorithm>
#include <string>

#include "check/case_checks.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

std::string fixed3(double value) {
    std::string text;
    appendFixed(text, value, 0, 3);
    return text;
}

}  // namespace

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
                    "une transition plus large que " + fixed3(std::max(widest / p, 0.0)) +
                        " pas chevauche la suivante avec un rapport de conduite de " +
                        fixed3(contact / p) +
                        " (il faut 1 < rapport < 2 pour une transition non nulle).");
}

void checkMeshModelWarnings(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    const double contactRatio = c.contactAngle / c.pitchAngle;
    if (c.meshModel == MeshModelKind::Periodic && contactRatio >= 2.0)
        check.warning("centerDistanceMm",
                      "le rapport de conduite vaut " + fixed3(contactRatio) +
                          " : plus de deux paires de dents en contact. Le modèle périodique donne "
                          "alors kMax dès deux paires, et « singleContactRatio » ne décrit plus "
                          "que les instants à une seule paire.");
}

}  // namespace kinevar
