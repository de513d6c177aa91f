#include "check/case_validation.h"

#include <cmath>
#include <string_view>

#include "model/case_fields.h"
#include "model/derived_fields.h"
#include "sim/run_histories.h"
#include "sim/stability.h"
#include "sim/step_count.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

using Keys = std::vector<std::string_view>;

// Derived quantities worth checking for finiteness, in the order of the derivation, with the
// inputs each one is computed from.
struct DerivedSource {
    std::string_view name;
    std::vector<std::string_view> inputs;
};

const std::vector<DerivedSource>& derivedSources() {
    const std::vector<std::string_view> geometry = {
        "pressureAngleDeg", "centerDistanceMm",   "moduleMm",         "pinionTeeth",
        "wheelTeeth",       "pinionAddendumCoef", "wheelAddendumCoef"};
    const std::vector<std::string_view> pinionBody = {"moduleMm", "pinionTeeth", "pinionDensity",
                                                      "pinionWidthMm"};
    const std::vector<std::string_view> wheelBody = {"moduleMm", "wheelTeeth", "wheelDensity",
                                                     "wheelWidthMm"};
    static const std::vector<DerivedSource> sources = {
        {"alpha", {"pressureAngleDeg"}},
        {"module", {"moduleMm"}},
        {"aw", {"centerDistanceMm", "moduleMm"}},
        {"m1", pinionBody},
        {"m2", wheelBody},
        {"J1", pinionBody},
        {"J2", wheelBody},
        {"kMax", {"maxMeshStiffness"}},
        {"omega", {"inputSpeedRpm"}},
        {"timeStep", {"pointsPerTurn", "inputSpeedRpm"}},
        {"motorTorqueSi", {"motorTorque"}},
        {"loadTorqueSi", {"loadTorque"}},
        {"motorInertiaSi", {"motorInertia"}},
        {"loadInertiaSi", {"loadInertia"}},
        {"mu1", {"friction1"}},
        {"mu2", {"friction2"}},
        {"mu3", {"friction3"}},
        {"r1", {"moduleMm", "pinionTeeth"}},
        {"r2", {"moduleMm", "wheelTeeth"}},
        {"rw1", geometry},
        {"rw2", geometry},
        {"alphaW", geometry},
        {"approachAngle", geometry},
        {"recessAngle", geometry},
        {"rollAtEngagement", geometry},
        {"pitchAngle", {"pinionTeeth"}},
        {"backlash", geometry},
        {"shaft1BendingStiffness",
         {"shaft1L11Mm", "shaft1L12Mm", "shaft1DiameterMm", "shaft1Young"}},
        {"shaft1TorsionStiffness",
         {"shaft1L12Mm", "shaft1L13Mm", "shaft1DiameterMm", "shaft1Young", "shaft1Poisson"}},
        {"shaft2BendingStiffness",
         {"shaft2L21Mm", "shaft2L22Mm", "shaft2DiameterMm", "shaft2Young"}},
        {"shaft2TorsionStiffness",
         {"shaft2L22Mm", "shaft2L23Mm", "shaft2DiameterMm", "shaft2Young", "shaft2Poisson"}},
    };
    return sources;
}

std::string formatBytes(double bytes) {
    std::string text;
    if (bytes >= 1e9) {
        appendFixed(text, bytes / 1e9, 0, 1);
        return text + " Go";
    }
    appendFixed(text, bytes / 1e6, 0, 1);
    return text + " Mo";
}

class Checker {
public:
    Checker(const GearPairCase& c, std::vector<CaseProblem>& out) : c_(c), out_(out) {}

    void error(std::string_view key, std::string_view why) { add(Severity::Error, key, why); }
    void warning(std::string_view key, std::string_view why) { add(Severity::Warning, key, why); }

    // An input that must not be zero, with the reason it matters.
    void nonZero(std::string_view key, std::string_view why) {
        const InputField* field = findInputField(key);
        const double value = field->type == FieldType::Integer
                                 ? static_cast<double>(c_.*(field->integer))
                                 : c_.*(field->real);
        if (value == 0.0) error(key, why);
    }

private:
    void add(Severity severity, std::string_view key, std::string_view why) {
        const std::string name(key);
        out_.push_back(
            {severity, name,
             describeField(name) + " = " + fieldValueText(c_, name) + " : " + std::string(why)});
    }

    const GearPairCase& c_;
    std::vector<CaseProblem>& out_;
};

void checkInputs(const GearPairCase& c, Checker& check) {
    for (const InputField& field : inputFields())
        if (field.type == FieldType::Real && !std::isfinite(c.*(field.real)))
            check.error(field.key, "la valeur doit être un nombre fini.");
    if (c.pointsPerTurn <= 0)
        check.error("pointsPerTurn", "il faut au moins 1 point (pas de temps) par tour.");
    if (c.turnCount < 0) check.error("turnCount", "le nombre de tours ne peut pas être négatif.");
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

// The first derived quantity that is not finite, with the inputs it comes from.
void checkDerivedFinite(const GearPairCase& c, Checker& check) {
    for (const DerivedSource& source : derivedSources()) {
        const DerivedField* field = findDerivedField(source.name);
        if (std::isfinite(c.*(field->member))) continue;
        // The message names the first input; the others it depends on follow.
        std::string why = "la grandeur dérivée " + std::string(field->name) + " (" +
                          std::string(field->meaning) + ") n'est pas finie";
        for (std::size_t i = 1; i < source.inputs.size(); ++i) {
            const std::string key(source.inputs[i]);
            why += (i == 1 ? " ; elle dépend aussi de " : ", ") + describeField(key) + " = " +
                   fieldValueText(c, key);
        }
        check.error(source.inputs.front(), why + ".");
        return;
    }
}

void checkStepCount(const GearPairCase& c, const ValidationLimits& limits, Checker& check) {
    const auto stepCount = stepCountFor(c.turnCount, c.omega, c.timeStep);
    if (!stepCount) {
        check.error("pointsPerTurn",
                    "avec « Nb de tours » = " + std::to_string(c.turnCount) +
                        ", le nombre de pas dépasse la capacité d'un entier 32 bits.");
        return;
    }
    const double bytes = static_cast<double>(historyBytes(8, *stepCount));
    if (limits.memoryBytes != 0 && bytes > static_cast<double>(limits.memoryBytes)) {
        check.error("pointsPerTurn", "avec « Nb de tours » = " + std::to_string(c.turnCount) +
                                         ", les historiques (" + std::to_string(*stepCount) +
                                         " colonnes) demanderaient " + formatBytes(bytes) +
                                         " de mémoire ; la machine en a " +
                                         formatBytes(static_cast<double>(limits.memoryBytes)) +
                                         ".");
    }
}

void checkWarnings(const GearPairCase& c, Checker& check) {
    const double omegaMax = highestNaturalFrequency(c);
    if (std::isfinite(omegaMax) && omegaMax > 0.0 && c.timeStep > 2.0 / omegaMax) {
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
        std::string ratio;
        appendFixed(ratio, contactRatio, 0, 3);
        check.warning("centerDistanceMm",
                      "le rapport de conduite vaut " + ratio +
                          ", moins de 1 : l'engrènement n'est pas continu et la raideur "
                          "d'engrènement tombe à zéro entre deux dents. Réduire l'entraxe ou "
                          "augmenter les coefficients de saillie.");
    }
}

}  // namespace

std::vector<CaseProblem> validateCase(const GearPairCase& c, const ValidationLimits& limits) {
    std::vector<CaseProblem> problems;
    Checker check(c, problems);
    checkInputs(c, check);
    if (hasErrors(problems)) return problems;
    checkDerivedFinite(c, check);
    if (hasErrors(problems)) return problems;
    checkStepCount(c, limits, check);
    if (hasErrors(problems)) return problems;
    checkWarnings(c, check);
    return problems;
}

bool hasErrors(const std::vector<CaseProblem>& problems) {
    for (const CaseProblem& p : problems)
        if (p.severity == Severity::Error) return true;
    return false;
}

}  // namespace kinevar
