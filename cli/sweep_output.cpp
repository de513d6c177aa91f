#include "cli/sweep_output.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/plot_forwarding.h"
#include "report/atomic_file.h"
#include "sweep/sweep_files.h"
#include "sweep/sweep_report.h"
#include "sweep/sweep_summary.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

std::string settingsLine(const SweepPlan& plan) {
    const SweepSettings& s = plan.settings;
    std::size_t speeds = 0;
    for (const SweepCurve& curve : plan.curves) speeds = std::max(speeds, curve.speeds.size());
    std::string line = "Balayage de " + fixedText(s.fromRpm, 0) + " à " + fixedText(s.toRpm, 0) +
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
    const CurveOutcome outcome = curveOutcome(summary, results);
    std::printf("%s%s\n", prefix.c_str(), outcome.peak.c_str());
    if (const std::string note = rectangularWaveNote(curve); !note.empty())
        std::printf("%s%s\n", prefix.c_str(), note.c_str());
    if (!outcome.jumps.empty()) std::printf("%s%s\n", prefix.c_str(), outcome.jumps.c_str());
    for (const FlaggedPoint& flag : summary.flagged) {
        const PointResult& p = *flag.result;
        if (p.outcome == PointOutcome::Failed)
            messages.warning(prefix + "point " + fixedText(p.speedRpm, 1) + " tr/min (" +
                             directionWord(flag.direction) +
                             ") non calculé : " + pointFailureText(p.failure) + " au pas " +
                             std::to_string(p.failedStep) + ".");
    }
    if (!outcome.flagged.empty()) std::printf("%s%s\n", prefix.c_str(), outcome.flagged.c_str());
}

}  // namespace

bool createOutputFolders(const std::string& base, const MessageSink& messages) {
    const auto parent = std::filesystem::path(base).parent_path();
    if (parent.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (!error) return true;
    messages.error("impossible de créer le dossier « " + parent.string() +
                   " » : " + error.message());
    return false;
}

int finishSweep(const SweepArguments& arguments, const SweepPlan& plan, const SweepResult& result,
                const MessageSink& messages) {
    if (!createOutputFolders(arguments.base, messages)) return kExitFailure;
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
        messages.error("balayage interrompu : " + std::to_string(finishedPointCount(result)) +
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
