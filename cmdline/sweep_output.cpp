#include "cmdline/sweep_output.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cmdline/exit_codes.h"
#include "cmdline/plot_forwarding.h"
#include "files/atomic_file.h"
#include "sim/solver_messages.h"
#include "sweep/sweep_files.h"
#include "sweep/sweep_report.h"
#include "sweep/sweep_summary.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// "état non fini (la réponse diverge) au pas 12"; a point that failed before its first step
// says only why.
std::string failureText(const PointResult& p) {
    std::string text = pointFailureText(p.failure);
    if (p.failedStep > 0) text += " au pas " + std::to_string(p.failedStep);
    return text;
}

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
                             directionWord(flag.direction) + ") non calculé : " + failureText(p) +
                             ".");
    }
    if (!outcome.flagged.empty()) std::printf("%s%s\n", prefix.c_str(), outcome.flagged.c_str());
}

// A sweep of which no point could be computed: why the first one failed, and what to look at.
std::optional<std::string> nothingComputed(const SweepPlan& plan, const SweepResult& result) {
    if (result.cancelled) return std::nullopt;  // it says so itself, and keeps what finished
    const PointResult* first = nullptr;
    std::size_t firstCurve = 0;
    for (std::size_t c = 0; c < plan.curves.size(); ++c)
        for (SweepDirection d : sweptDirections(plan.settings))
            for (const RunPoint& p : pointsBySpeed(result.curves[c], d)) {
                if (p.result->outcome == PointOutcome::Done) return std::nullopt;
                if (!first) {
                    first = p.result;
                    firstCurve = c;
                }
            }
    if (!first) return std::nullopt;
    // The sweep sets its own time step, always within the stability limit: only the inputs'
    // scales are worth a look (a step of 0 keeps the advice off the points per turn).
    const GearPairCase& c = plan.curves[firstCurve].model.gearCase();
    const DerivedModel scaled =
        plan.curves[firstCurve].model.runAt(c.inputSpeedRpm, 0.0, c.turnCount, c.pointsPerTurn);
    return "aucun point du balayage n'a pu être calculé (le premier, " +
           fixedText(first->speedRpm, 1) + " tr/min : " + failureText(*first) + "). " +
           divergenceAdvice(scaled) + " Aucun fichier n'a été écrit.";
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
                const MessageSink& messages, const std::atomic<bool>* stopAsked) {
    if (!createOutputFolders(arguments.base, messages)) return kExitFailure;
    // Files of failures alone would replace a good sweep under the same name for nothing.
    if (const std::optional<std::string> why = nothingComputed(plan, result)) {
        messages.error(*why);
        return kExitFailure;
    }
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
    const std::string plotLater = "graphique K_v non dessiné : « kinevar-cli plot --sweep " +
                                  arguments.base + " » le dessine à partir des fichiers.";
    if (result.cancelled) {
        messages.error("balayage interrompu : " + std::to_string(finishedPointCount(result)) +
                       " points sur " + std::to_string(sweepPointCount(plan)) +
                       " calculés ; les fichiers ne contiennent que ceux-là.");
        if (arguments.plot) messages.note(plotLater);
        return kExitFailure;
    }
    if (!arguments.plot) return kExitOk;
    if (stopAsked && stopAsked->load()) {
        messages.error("arrêt demandé pendant l'écriture des fichiers, qui sont complets ; " +
                       plotLater);
        return kExitFailure;
    }
    const auto folder = std::filesystem::path(arguments.base).parent_path();
    return forwardSweepToPlotter(arguments.base, folder.empty() ? "." : folder.string(),
                                 arguments.format);
}

}  // namespace kinevar
