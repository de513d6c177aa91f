#include "sim/solver_messages.h"

#include <charconv>
#include <cmath>

#include "model/case_fields.h"
#include "sim/stability.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

std::string megabytes(std::size_t bytes) {
    std::string text;
    appendFixed(text, double(bytes) / 1e6, 0, 1);
    return text + " Mo";
}

// A deflection in µm for a message: three decimals, or four significant digits in scientific
// form for the very small and for responses that have diverged to absurd sizes.
std::string micrometres(double metres) {
    const double value = metres * 1e6;
    std::string text;
    if (value == 0.0 || (std::fabs(value) >= 1e-3 && std::fabs(value) < 1e6)) {
        appendFixed(text, value, 0, 3);
    } else {
        char digits[32];
        text.assign(digits, std::to_chars(digits, digits + sizeof digits, value,
                                          std::chars_format::scientific, 3)
                                .ptr);
    }
    return text + " µm";
}

std::string seconds(double value) {
    return roundedText(value, 6) + " s";
}

// An input far from its default (a factor of a million either way, or a coefficient of a
// thousand where the default is zero): the likely cause of an overflow.
bool outOfScale(double value, double usual) {
    if (!std::isfinite(value)) return true;
    const double size = std::fabs(value);
    if (usual == 0.0) return size > 1e3;
    return size > 1e6 * std::fabs(usual) || (size != 0.0 && size < 1e-6 * std::fabs(usual));
}

}  // namespace

std::string divergenceAdvice(const DerivedModel& model) {
    const GearPairCase& c = model.gearCase();
    const double omegaMax = highestNaturalFrequency(model);
    if (beyondStabilityLimit(c.timeStep, omegaMax))
        return "Le pas de temps dépasse la limite de stabilité du schéma explicite : il faut au "
               "moins " +
               std::to_string(smallestStablePointsPerTurn(c, omegaMax)) +
               " points par tour (« Nb points par tour » vaut " + std::to_string(c.pointsPerTurn) +
               ").";
    const GearPairCase usual;
    std::string listed;
    for (const InputField& field : inputFields()) {
        if (field.type != FieldType::Real) continue;
        if (!outOfScale(c.*(field.real), usual.*(field.real))) continue;
        const std::string key(field.key);
        listed +=
            (listed.empty() ? "" : ", ") + describeField(key) + " = " + fieldValueText(c, key);
    }
    if (!listed.empty()) return "Entrées hors d'échelle, à vérifier : " + listed + ".";
    return "Vérifier les entrées d'un ordre de grandeur inhabituel.";
}

std::string solverFailureMessage(const SolverReport& r, const DerivedModel* model) {
    switch (r.status) {
        case SolverStatus::Completed:
            return {};
        case SolverStatus::StorageUnavailable:
            return "Mémoire insuffisante : le calcul demandait " + megabytes(r.bytesRequested) +
                   ". Réduire « Nb points par tour » ou « Nb de tours ». Aucun fichier n'a été "
                   "écrit.";
        case SolverStatus::BadStepCount:
            return "Le nombre de pas de temps ne peut pas être calculé à partir de la vitesse et "
                   "du pas de temps. Aucun fichier n'a été écrit.";
        case SolverStatus::SingularMatrix:
            if (r.failedStep == 0)
                return "La matrice de masse n'est pas inversible : une masse ou une inertie est "
                       "nulle. Aucun fichier n'a été écrit.";
            return "Calcul arrêté au pas " + std::to_string(r.failedStep) + " sur " +
                   std::to_string(r.stepCount - 2) +
                   " : la matrice du schéma n'est pas inversible (valeurs non finies ou "
                   "singulières). Aucun fichier n'a été écrit.";
        case SolverStatus::Cancelled:
            return "Calcul annulé. Aucun fichier n'a été écrit.";
        case SolverStatus::NonFiniteState: {
            std::string text = "Calcul arrêté au pas " + std::to_string(r.failedStep) + " sur " +
                               std::to_string(r.stepCount - 2) + " (t = " + seconds(r.failedTime) +
                               ") : l'état du modèle n'est plus fini, la réponse a divergé.";
            if (r.firstBackFlankStep >= 0)
                text += " Les flancs arrière sont entrés en contact au pas " +
                        std::to_string(r.firstBackFlankStep) +
                        " : le modèle d'engrènement classique y a une raideur négative ; le "
                        "modèle périodique (meshModel = periodic) traite le jeu.";
            if (model) text += " " + divergenceAdvice(*model);
            return text + " Aucun fichier n'a été écrit.";
        }
        case SolverStatus::UnsupportedStep:
            return "Le pas rapide ne s'applique qu'au modèle d'engrènement périodique : le modèle "
                   "classique n'a qu'un pas, exact. Aucun fichier n'a été écrit.";
    }
    return {};
}

std::string backFlankWarning(const SolverReport& r, const GearPairCase& c) {
    if (r.status != SolverStatus::Completed || r.firstBackFlankStep < 0) return {};
    return "Contact sur les flancs arrière : au pas " + std::to_string(r.firstBackFlankStep) +
           ", la déflexion d'engrènement est descendue sous -2 × jeu (" +
           micrometres(-2.0 * c.backlash) + ", minimum " + micrometres(r.minDeflection) +
           "). Dans ce modèle la raideur d'engrènement y devient négative, ce qui fait diverger la "
           "réponse dès que le contact s'y prolonge : vérifier les résultats au-delà de ce pas. "
           "Un couple transmis plus élevé, un jeu plus grand (entraxe) ou un « Coef. "
           "amortissement » de la roue motrice plus fort gardent les flancs actifs en contact.";
}

}  // namespace kinevar
