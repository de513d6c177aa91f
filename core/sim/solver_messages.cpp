#include "sim/solver_messages.h"

#include <charconv>
#include <cmath>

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

}  // namespace

std::string solverFailureMessage(const SolverReport& r) {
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
