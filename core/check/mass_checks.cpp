#include <cmath>
#include <string>

#include "check/case_checks.h"
#include "check/input_sources.h"
#include "model/derived_fields.h"
#include "text/number_format.h"

namespace kinevar {

// The diagonal of the mass matrix is inverted at the start of every run: a zero, a subnormal
// (whose inverse overflows) or a non-finite mass or inertia leaves it singular.
void checkMasses(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    for (const char* name : {"m1", "J1", "m2", "J2", "motorInertiaSi", "loadInertiaSi"}) {
        const DerivedField* field = findDerivedField(name);
        const double value = c.*(field->member);
        if (std::isnormal(value) && value > 0.0) continue;
        const DerivedSource& source = derivedSource(name);
        const std::string_view cause = likeliestCause(c, source.inputs);
        if (check.refused(cause)) continue;  // one message per input is enough
        std::string why = "la grandeur dérivée " + std::string(field->name) + " (" +
                          std::string(field->meaning) + ") vaut " + shortestText(value) + " " +
                          std::string(field->unit) +
                          " : une masse ou une inertie nulle, sous-normale ou non finie rend la "
                          "matrice de masse non inversible";
        const std::string others = otherInputsText(c, source.inputs, cause);
        if (!others.empty()) why += " ; elle dépend aussi de " + others;
        check.error(cause, why + ".");
    }
}

}  // namespace kinevar
