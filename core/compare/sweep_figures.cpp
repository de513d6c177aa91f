#include "compare/sweep_figures.h"

#include <algorithm>
#include <cmath>

#include "sweep/sweep_report.h"
#include "sweep/sweep_settings.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

const std::string kNone = "—";

std::string fixedOrNone(double value, int decimals) {
    return std::isfinite(value) ? fixedText(value, decimals) : kNone;
}

// The French word of a direction the files name ("up" → "montée").
std::string directionText(const std::string& key) {
    for (SweepDirection d : {SweepDirection::Up, SweepDirection::Down, SweepDirection::Static})
        if (key == directionKey(d)) return directionWord(d);
    return key;
}

std::string jumpsText(const std::vector<SweepJumpFigure>& jumps) {
    if (jumps.empty()) return "aucun";
    std::string text;
    for (const SweepJumpFigure& jump : jumps)
        text += (text.empty() ? "" : " ; ") + fixedText(jump.fromRpm, 0) + " à " +
                fixedText(jump.toRpm, 0);
    return text;
}

}  // namespace

std::vector<FigureSection> sweepFigureTable(const SweepCurveFigures& f) {
    const auto highest = std::max_element(
        f.peaks.begin(), f.peaks.end(),
        [](const SweepPeakFigure& a, const SweepPeakFigure& b) { return a.kv < b.kv; });
    const bool peak = highest != f.peaks.end();
    FigureSection headline{
        "Pic principal (le plus haut, points établis seuls)",
        {},
        {{"Vitesse", {peak ? fixedText(highest->speedRpm, 1) : kNone}, "tr/min"},
         {"Facteur dynamique K_v", {peak ? fixedText(highest->kv, 3) : kNone}, ""},
         {"Largeur à K_v − 0.1", {peak ? fixedOrNone(highest->widthRpm, 1) : kNone}, "tr/min"},
         {"Sens", {peak ? directionText(highest->direction) : kNone}, ""}}};
    FigureSection counts{
        "Pics, sauts et points signalés",
        {},
        {{"Pics", {std::to_string(f.peaks.size())}, ""},
         {"Sauts, où montée et descente diffèrent [tr/min]", {jumpsText(f.jumps)}, ""},
         {"Points sous-harmoniques", {std::to_string(f.subharmonicPoints)}, ""},
         {"Points signalés", {std::to_string(f.flaggedPoints)}, ""}}};
    FigureSection sweep{
        "Balayage",
        {},
        {{"Modèle d'engrènement", {f.meshModel == "classic" ? "classique" : "périodique"}, ""},
         {"Force statique", {fixedText(f.staticForceN, 1)}, "N"},
         {"Raideur d'engrènement moyenne", {roundedText(f.meanStiffness, 6)}, "N/m"},
         {"Couple de charge équilibré", {fixedText(f.loadTorqueNm, 3)}, "N·m"},
         {"Vitesses", {std::to_string(f.speeds)}, ""},
         {"Points calculés (tous sens)", {std::to_string(f.pointsDone)}, ""},
         {"Interrompu", {f.cancelled ? "oui" : "non"}, ""}}};
    return {headline, counts, sweep};
}

}  // namespace kinevar
