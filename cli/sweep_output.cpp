#include "cli/sweep_output.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/plot_forwarding.h"
#include "report/atomic_file.h"
#include "text/number_format.h"
#include "sweep/sweep_files.h"
#include "sweep/sweep_summary.h"

namespace kinevar {
namespace {

std::string fixed(double value, int precision) {
    std::string text;
    appendFixed(text, value, 0, precision);
    return text;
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

std::string settingsLine(const SweepPlan& plan) {
    const SweepSettings& s = plan.settings;
    std::size_t speeds = 0;
    for (const SweepCurve& curve : plan.curves) speeds = std::max(speeds, curve.speeds.size());
    std::string line = "Balayage de " + fixed(s.fromRpm, 0) + " à " + fixed(s.toRpm, 0) +
                       " tr/min : " + std::to_string(s.count) + " vitesses " +
                       (s.linear ? "également espacées" : "en progression géométrique");
    if (speeds > std::size_t(s.count))
        line += " et " + std::to_string(speeds - std::size_t(s.count)) +
                " autour des croisements modes / harmoniques";
    line += s.start == SweepStart::Static
                ? ", chaque point depuis la déformée statique"
                : (s.directions == SweepDirections::Both
                       ? ", en montée et en descente"
                       : (s.directions == SweepDirections::Up ? ", en montée" : ", en descente"));
    if (plan.baseCase.meshModel == MeshModelKind::Classic)
        line += ", modèle d'engrènement classique (son propre pas).";
    else
        line += s.method == StepMethod::Dense ? ", pas exact." : ", pas rapide.";
    return line;
}

void reportCurve(const SweepPlan& plan, const SweepCurve& curve, const CurveResults& results,
                 const MessageSink& messages) {
    const CurveSummary summary = summarizeCurve(curve, results);
    const std::string prefix =
        curve.label.empty() ? "" : plan.varyKey + " = " + curve.label + " : ";
    const Peak* main = nullptr;
    for (const Peak& peak : summary.peaks)
        if (!main || peak.kv > main->kv) main = &peak;
    if (main)
        std::printf("%sPic principal K_v = %s à %s tr/min (%s), largeur %s tr/min à K_v - 0.1.\n",
                    prefix.c_str(), fixed(main->kv, 3).c_str(), fixed(main->speedRpm, 0).c_str(),
                    directionWord(main->direction), fixed(main->width(), 0).c_str());
    else
        std::printf("%sAucun pic de K_v.\n", prefix.c_str());
    if (!results.of(SweepDirection::Up).empty() && !results.of(SweepDirection::Down).empty()) {
        std::string jumps;
        for (const Jump& jump : summary.jumps)
            jumps += (jumps.empty() ? "" : ", ") + fixed(jump.fromRpm, 0) + "-" +
                     fixed(jump.toRpm, 0) + " tr/min (écart " + fixed(jump.largestGap, 3) + ")";
        std::printf("%sSauts (montée et descente diffèrent de plus de 0.02) : %s.\n",
                    prefix.c_str(), jumps.empty() ? "aucun" : jumps.c_str());
    }
    int failed = 0, unsettled = 0, drifting = 0;
    for (const FlaggedPoint& flag : summary.flagged) {
        const PointResult& p = *flag.result;
        failed += p.outcome == PointOutcome::Failed;
        unsettled += p.outcome == PointOutcome::Done && !p.converged;
        drifting += p.outcome == PointOutcome::Done && p.speedDrift;
        if (p.outcome == PointOutcome::Failed)
            messages.warning(prefix + "point " + fixed(p.speedRpm, 1) + " tr/min (" +
                             directionWord(flag.direction) +
                             ") non calculé : " + pointFailureText(p.failure) + " au pas " +
                             std::to_string(p.failedStep) + ".");
    }
    if (failed + unsettled + drifting > 0)
        std::printf(
            "%sPoints signalés : %d non convergés, %d hors vitesse (> 0.5 %%), %d en échec.\n",
            prefix.c_str(), unsettled, drifting, failed);
}

bool createParentFolders(const std::string& base, const MessageSink& messages) {
    const auto parent = std::filesystem::path(base).parent_path();
    if (parent.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (!error) return true;
    messages.error("impossible de créer le dossier « " + parent.string() +
                   " » : " + error.message());
    return false;
}

int pointsDone(const SweepResult& result) {
    int done = 0;
    for (const CurveResults& curve : result.curves)
        for (const auto& run : curve.runs)
            for (const PointResult& p : run) done += p.outcome != PointOutcome::NotRun;
    return done;
}

}  // namespace

int finishSweep(const SweepArguments& arguments, const SweepPlan& plan, const SweepResult& result,
                const MessageSink& messages) {
    if (!createParentFolders(arguments.base, messages)) return kExitFailure;
    try {
        writeSweepFiles(arguments.base, plan, result);
    } catch (const FileWriteError& error) {
        messages.error(std::string(error.what()) + ". " + error.diskState());
        return kExitFailure;
    }
    std::puts(settingsLine(plan).c_str());
    for (std::size_t c = 0; c < plan.curves.size(); ++c)
        reportCurve(plan, plan.curves[c], result.curves[c], messages);
    std::puts("Fichiers écrits :");
    std::printf("  %s\n  %s\n", sweepCsvPath(arguments.base).c_str(),
                sweepJsonPath(arguments.base).c_str());
    std::fflush(stdout);
    if (result.cancelled) {
        messages.error("balayage interrompu : " + std::to_string(pointsDone(result)) +
                       " points sur " + std::to_string(sweepPointCount(plan)) +
                       " calculés ; les fichiers ne contiennent que ceux-là.");
        return kExitFailure;
    }
    if (!arguments.plot) return kExitOk;
    const auto folder = std::filesystem::path(arguments.base).parent_path();
    return forwardSweepToPlotter(arguments.base, folder.empty() ? "." : folder.string(),
                                 arguments.format);
}

}  // namespace kinevar
