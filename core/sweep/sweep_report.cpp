#include "sweep/sweep_report.h"

#include "text/number_format.h"

namespace kinevar {

std::string balancedTorqueText(const SweepCurve& curve) {
    return "couple de charge équilibré pour le balayage : Tm·rb2/rb1 = " +
           fixedText(curve.derivedCase.loadTorqueSi, 4) + " N·m (le cas donne " +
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
    if (!results.of(SweepDirection::Up).empty() && !results.of(SweepDirection::Down).empty()) {
        std::string jumps;
        for (const Jump& jump : summary.jumps)
            jumps += (jumps.empty() ? "" : ", ") + fixedText(jump.fromRpm, 0) + "-" +
                     fixedText(jump.toRpm, 0) + " tr/min (écart " + fixedText(jump.largestGap, 3) +
                     ")";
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
    const GearPairCase& c = curve.derivedCase;
    if (c.meshModel != MeshModelKind::Periodic || c.transitionWidth != 0.0) return {};
    return "Onde de raideur rectangulaire (r = 0) : la force bondit à W/ρ à chaque entrée en "
           "prise d'une paire, si bien qu'aux basses vitesses K_v tend vers 1/ρ = " +
           fixedText(1.0 / c.singleContactRatio, 3) +
           " et non vers 1 ; des transitions de largeur r ≥ 0.1 (--set transitionWidth=0.1) "
           "le ramènent vers 1.";
}

}  // namespace kinevar
