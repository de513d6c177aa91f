// kinevar-cli sweep: the dynamic factor against speed, on every core of the machine.
#include <CLI/CLI.hpp>

#include <memory>

#include "api/kinevar_sweep.h"
#include "cli/commands.h"
#include "cmdline/sweep_arguments.h"
#include "cmdline/sweep_interrupt.h"
#include "cmdline/sweep_output.h"
#include "cmdline/sweep_progress.h"

namespace kinevar {
namespace {

int sweepCommand(const SweepArguments& arguments) {
    const MessageSink messages{kProgram, false};
    const auto prepared = prepareSweep(arguments, messages, machineWorkerCount());
    if (!prepared) return kExitBadInput;
    if (!createOutputFolders(arguments.base, messages)) return kExitFailure;
    messages.note(plannedPointsText(prepared->plan));
    // Caught to the end: a second Ctrl-C, while the files are written or after, changes nothing.
    InterruptFlag interrupt;
    interrupt.keepUntilExit();
    SweepResult result;
    {
        SweepProgressBar bar(sweepPointCount(prepared->plan), std::string(kProgram) + " : ");
        SweepControl control;
        control.cancel = interrupt.flag();
        control.pointDone = [&bar](const PointEvent&) { bar.pointDone(); };
        result = runSweepInParallel(prepared->plan, prepared->jobs, control);
    }
    return finishSweep(arguments, prepared->plan, result, messages, interrupt.flag());
}

}  // namespace

Subcommand addSweepCommand(CLI::App& app) {
    auto arguments = std::make_shared<SweepArguments>();
    CLI::App* command = app.add_subcommand(
        "sweep", "Balayage en vitesse : K_v(n) en montée et en descente, BASE_sweep.csv et .json");
    addSweepOptions(*command, *arguments);
    return {command, sweepUsage("kinevar-cli sweep"),
            [arguments] { return sweepCommand(*arguments); }};
}

}  // namespace kinevar
