#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "check/case_checks.h"
#include "model/case_fields.h"

namespace kinevar {

void checkInputs(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    for (const InputField& field : inputFields())
        if (field.type == FieldType::Real && !std::isfinite(c.*(field.real)))
            check.error(field.key, "la valeur doit être un nombre fini.");
    if (c.pointsPerTurn <= 0)
        check.error("pointsPerTurn", "il faut au moins 1 point (pas de temps) par tour.");
    if (c.turnCount < 0) check.error("turnCount", "le nombre de tours ne peut pas être négatif.");
    if (std::int64_t{c.pinionTeeth} + c.wheelTeeth > std::numeric_limits<std::int32_t>::max()) {
        const bool wheelLarger = c.wheelTeeth > c.pinionTeeth;
        const std::string other = wheelLarger ? "pinionTeeth" : "wheelTeeth";
        check.error(wheelLarger ? "wheelTeeth" : "pinionTeeth",
                    "avec " + describeField(other) + " = " + fieldValueText(c, other) +
                        ", la somme des nombres de dents dépasse la capacité d'un entier 32 bits.");
    }
    check.nonZero("inputSpeedRpm", "une vitesse nulle ne donne aucun pas de temps.");
    check.nonZero("moduleMm", "un module nul ne donne aucune denture.");
    const char* massless = "une largeur nulle donne une roue sans masse ni inertie.";
    check.nonZero("pinionWidthMm", massless);
    check.nonZero("wheelWidthMm", massless);
    const char* weightless = "une densité nulle donne une roue sans masse ni inertie.";
    check.nonZero("pinionDensity", weightless);
    check.nonZero("wheelDensity", weightless);
    check.nonZero("motorInertia", "un moteur sans inertie rend le système singulier.");
    check.nonZero("loadInertia", "une charge sans inertie rend le système singulier.");
    const char* noShaft = "un arbre de diamètre nul n'a aucune rigidité.";
    check.nonZero("shaft1DiameterMm", noShaft);
    check.nonZero("shaft2DiameterMm", noShaft);
    const char* noSpan = "une portée nulle rend la rigidité en flexion de l'arbre infinie.";
    check.nonZero("shaft1L11Mm", noSpan);
    check.nonZero("shaft1L12Mm", noSpan);
    check.nonZero("shaft2L21Mm", noSpan);
    check.nonZero("shaft2L22Mm", noSpan);
    const char* noTorsion = "une longueur de torsion nulle rend la rigidité en torsion infinie.";
    if (c.s1L23 == 0.0) check.error("shaft1L13Mm", noTorsion);
    if (c.s2L23 == 0.0) check.error("shaft2L23Mm", noTorsion);
}

}  // namespace kinevar
