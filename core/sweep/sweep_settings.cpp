#include "sweep/sweep_settings.h"

#include <cmath>

#include "text/number_format.h"

namespace kinevar {

std::vector<SweepSettingProblem> checkSweepSettings(const SweepSettings& s) {
    std::vector<SweepSettingProblem> problems;
    const auto refuse = [&problems](const char* key, const char* why) {
        problems.push_back({key, why});
    };
    if (!(s.fromRpm > 0.0) || !std::isfinite(s.fromRpm))
        refuse("from", "la vitesse de départ doit être un nombre positif non nul.");
    if (!(s.toRpm > 0.0) || !std::isfinite(s.toRpm))
        refuse("to", "la vitesse d'arrivée doit être un nombre positif non nul.");
    else if (s.fromRpm > 0.0 && s.fromRpm >= s.toRpm)
        refuse("to", "la vitesse d'arrivée doit être supérieure à la vitesse de départ.");
    const std::string range = "la vitesse doit être comprise entre " +
                              shortestText(kSlowestSweepRpm) + " et " +
                              fixedText(kFastestSweepRpm, 0) +
                              " tr/min (plus lent, un tour du pignon demanderait trop de pas de "
                              "temps ; plus vite, aucun engrenage ne tient).";
    if (problems.empty() && !(s.fromRpm >= kSlowestSweepRpm && s.fromRpm <= kFastestSweepRpm))
        problems.push_back({"from", range});
    if (problems.empty() && !(s.toRpm >= kSlowestSweepRpm && s.toRpm <= kFastestSweepRpm))
        problems.push_back({"to", range});
    if (s.count < 2) refuse("count", "il faut au moins 2 vitesses.");
    if (s.count > kMostSweepPoints)
        problems.push_back({"count", "au plus " + std::to_string(kMostSweepPoints) +
                                         " vitesses, la mémoire que garde un balayage."});
    if (s.stepsPerMesh < 20)
        refuse("steps_per_mesh", "il faut au moins 20 pas par période d'engrènement.");
    if (!(s.tolerance > 0.0) || !std::isfinite(s.tolerance))
        refuse("tolerance", "la tolérance doit être un nombre positif non nul.");
    if (s.maxWindows < 3) refuse("max_windows", "il faut au moins 3 tours par point.");
    return problems;
}

std::vector<SweepDirection> sweptDirections(const SweepSettings& s) {
    if (s.start == SweepStart::Static) return {SweepDirection::Static};
    switch (s.directions) {
        case SweepDirections::Up:
            return {SweepDirection::Up};
        case SweepDirections::Down:
            return {SweepDirection::Down};
        case SweepDirections::Both:
            break;
    }
    return {SweepDirection::Up, SweepDirection::Down};
}

const char* directionKey(SweepDirection direction) {
    switch (direction) {
        case SweepDirection::Up:
            return "up";
        case SweepDirection::Down:
            return "down";
        case SweepDirection::Static:
            break;
    }
    return "static";
}

const char* directionsKey(SweepDirections directions) {
    switch (directions) {
        case SweepDirections::Up:
            return "up";
        case SweepDirections::Down:
            return "down";
        case SweepDirections::Both:
            break;
    }
    return "both";
}

const char* startKey(SweepStart start) {
    return start == SweepStart::Static ? "static" : "continuation";
}

bool parseDirectionsKey(const std::string& key, SweepDirections& directions) {
    for (SweepDirections d : {SweepDirections::Up, SweepDirections::Down, SweepDirections::Both})
        if (key == directionsKey(d)) {
            directions = d;
            return true;
        }
    return false;
}

bool parseStartKey(const std::string& key, SweepStart& start) {
    for (SweepStart s : {SweepStart::Continuation, SweepStart::Static})
        if (key == startKey(s)) {
            start = s;
            return true;
        }
    return false;
}

}  // namespace kinevar
