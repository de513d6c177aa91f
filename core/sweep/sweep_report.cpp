#include "sweep/sweep_report.h"

#include "text/number_format.h"

namespace kinevar {

std::string balancedTorqueText(const SweepCurve& curve) {
    return "couple de charge équilibré pour le balayage : Tm·rb2/rb1 = " +
           fixedText(curve.model.gearCase().loadTorqueSi, 4) + " N·m (le cas donne " +
           fixedText(curve.givenLoadTorque, 4) + " N·m).";
}

const char* directionWord(SweepDirection direction) {
    switch (direction) {
        case SweepDirection::Up:
            return "montée";
        case SweepDirection::Down:
            return "descente";
        case SweepDirection::Static:
            break;
    }
    return "départ statique";
}

namespace {

// "descente à 4276 ± 1 tr/min": where a direction leaves its branch.
std::string edgeText(const JumpEdge& edge) {
    const double middle = 0.5 * (edge.lowRpm() + edge.highRpm());
    const double half = 0.5 * (edge.highRpm() - edge.lowRpm());
    return std::string(directionWord(edge.direction)) + " à " + fixedText(middle, 0) + " ± " +
           fixedText(half, half < 1.0 ? 1 : 0) + " tr/min";
}

// "4588-4588 tr/min (écart 1.234)", with the edges where they were located: "4276-4747 tr/min
// (écart 1.234 ; quitte sa branche : descente à 4276 ± 1 tr/min, montée à 4747 ± 1 tr/min)".
std::string jumpText(const Jump& jump) {
    const double from =
        jump.lowEdge ? 0.5 * (jump.lowEdge->lowRpm() + jump.lowEdge->highRpm()) : jump.fromRpm;
    const double to =
        jump.highEdge ? 0.5 * (jump.highEdge->lowRpm() + jump.highEdge->highRpm()) : jump.toRpm;
    std::string text = fixedText(from, 0) + "-" + fixedText(to, 0) + " tr/min (écart " +
                       fixedText(jump.largestGap, 3);
    std::string edges;
    for (const JumpEdge* edge : {jump.lowEdge, jump.highEdge})
        if (edge) edges += (edges.empty() ? "" : ", ") + edgeText(*edge);
    if (!edges.empty()) text += " ; quitte sa branche : " + edges;
    return text + ")";
}

}  // namespace

CurveOutcome curveOutcome(const CurveSummary& summary, const CurveResults& results) {
    CurveOutcome outcome;
    const Peak* main = nullptr;
    for (const Peak& peak : summary.peaks)
        if (!main || peak.kv > main->kv) main = &peak;
    outcome.peak = main ? "Pic principal K_v = " + fixedText(main->kv, 3) + " à " +
                              fixedText(main->speedRpm, 0) + " tr/min (" +
                              directionWord(main->direction) + "), largeur " +
                              fixedText(main->width(), 0) + " tr/min à K_v - 0.1."
                        : "Aucun pic de K_v.";
    if (summary.highestFlagged >= 0) {
        const FlaggedPoint& flag = summary.flagged[std::size_t(summary.highestFlagged)];
        outcome.peak +=
            " Un point signalé monte plus haut, K_v = " + fixedText(flag.result->kv, 3) + " à " +
            fixedText(flag.result->speedRpm, 0) + " tr/min (" + directionWord(flag.direction) +
            ", " + (flag.result->converged ? "hors vitesse" : "non convergé") +
            ") : il n'est pas retenu comme pic.";
    }
    if (!results.of(SweepDirection::Up).empty() && !results.of(SweepDirection::Down).empty()) {
        std::string jumps;
        for (const Jump& jump : summary.jumps)
            jumps += (jumps.empty() ? "" : ", ") + jumpText(jump);
        outcome.jumps = "Sauts (montée et descente diffèrent de plus de 0.02) : " +
                        (jumps.empty() ? std::string("aucun") : jumps) + ".";
    }
    int failed = 0, unsettled = 0, drifting = 0;
    for (const FlaggedPoint& flag : summary.flagged) {
        const PointResult& p = *flag.result;
        failed += p.outcome == PointOutcome::Failed;
        unsettled += p.outcome == PointOutcome::Done && !p.converged;
        drifting += p.outcome == PointOutcome::Done && p.speedDrift;
    }
    if (failed + unsettled + drifting > 0)
        outcome.flagged = "Points signalés : " + std::to_string(unsettled) + " non convergés, " +
                          std::to_string(drifting) + " hors vitesse (> 0.5 %), " +
                          std::to_string(failed) + " en échec.";
    return outcome;
}

std::string rectangularWaveNote(const SweepCurve& curve) {
    const GearPairCase& c = curve.model.gearCase();
    if (c.meshModel != MeshModelKind::Periodic || c.transitionWidth != 0.0) return {};
    return "Onde de raideur rectangulaire (r = 0) : la force bondit à W/ρ à chaque entrée en "
           "prise d'une paire, si bien qu'aux basses vitesses K_v tend vers 1/ρ = " +
           fixedText(1.0 / c.singleContactRatio, 3) +
           " et non vers 1 ; des transitions de largeur r ≥ 0.1 (--set transitionWidth=0.1) "
           "le ramènent vers 1.";
}

}  // namespace kinevar
