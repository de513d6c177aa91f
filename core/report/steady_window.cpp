#include "report/steady_window.h"

#include <algorithm>
#include <cmath>

#include "text/number_format.h"

namespace kinevar {
namespace {

std::optional<SteadyWindow> none(std::string* whyNone, std::string reason) {
    if (whyNone) *whyNone = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<SteadyWindow> steadyWindow(const std::vector<double>& time, double inputSpeedRpm,
                                         double pinionTeeth, std::string* whyNone) {
    if (!(inputSpeedRpm > 0.0) || !(pinionTeeth > 0.0))
        return none(whyNone,
                    "Pas de régime établi : la vitesse d'entrée ou le nombre de dents du pignon "
                    "n'est pas positif.");
    SteadyWindow w;
    w.meshPeriod = 60.0 / (pinionTeeth * inputSpeedRpm);
    const double span = time.size() >= 3 ? time.back() - time[1] : 0.0;
    const double spanPeriods = span / w.meshPeriod;
    if (!(spanPeriods >= 2.0 * kMinSteadyMeshPeriods))
        return none(whyNone, "Pas de régime établi : le calcul ne couvre que " +
                                 fixedText(spanPeriods, 2) +
                                 " périodes d'engrènement après la mise en route ; il en faut " +
                                 std::to_string(2 * kMinSteadyMeshPeriods) +
                                 ", dont la seconde moitié fait le régime établi. Allonger le "
                                 "calcul (« Nb de tours »).");
    const double stepsPerPeriod = spanPeriods == 0.0 ? 0.0 : double(time.size() - 2) / spanPeriods;
    // The accumulated times leave a step per period a hair off a whole count of points per turn.
    if (!(stepsPerPeriod >= kMinStepsPerMeshPeriod * (1.0 - 1e-9))) {
        const double pointsPerTurn = std::ceil(kMinStepsPerMeshPeriod * pinionTeeth);
        return none(whyNone, "Pas de régime établi : le calcul n'a que " +
                                 fixedText(stepsPerPeriod, 2) +
                                 " pas par période d'engrènement ; il en faut au moins " +
                                 std::to_string(kMinStepsPerMeshPeriod) +
                                 " pour suivre le passage des dents et ses cinq premiers "
                                 "harmoniques (« Nb points par tour » d'au moins " +
                                 fixedText(pointsPerTurn, 0) + ").");
    }
    const double periods = std::min(std::floor(0.5 * spanPeriods), pinionTeeth);
    w.meshPeriods = static_cast<int>(periods);
    w.lastRow = time.size() - 1;
    // Times in the files carry 8 decimals: allow for that rounding at the window's start.
    const double start = time.back() - periods * w.meshPeriod - 1e-9 * w.meshPeriod;
    const auto it = std::lower_bound(time.begin() + 1, time.end(), start);
    w.firstRow = std::size_t(it - time.begin());
    return w;
}

}  // namespace kinevar
