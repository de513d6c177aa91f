#include <cmath>
#include <string>

#include "check/case_checks.h"
#include "check/input_sources.h"
#include "model/derived_fields.h"

namespace kinevar {

void checkDerivedFinite(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    for (const DerivedSource& source : derivedSources()) {
        const DerivedField* field = findDerivedField(source.name);
        if (std::isfinite(c.*(field->member))) continue;
        const std::string_view cause = likeliestCause(c, source.inputs);
        std::string why = "la grandeur dérivée " + std::string(field->name) + " (" +
                          std::string(field->meaning) + ") n'est pas finie";
        const std::string others = otherInputsText(c, source.inputs, cause);
        if (!others.empty()) why += " ; elle dépend aussi de " + others;
        check.error(cause, why + ".");
        return;
    }
}

}  // namespace kinevar
