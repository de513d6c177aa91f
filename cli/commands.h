// The subcommands of kinevar-cli. Each command file registers its own options on the parser and
// returns what to run once the command line has been parsed; main knows nothing of their options.
#pragma once

#include <functional>
#include <string>

#include "caseio/case_source.h"
#include "cmdline/case_options.h"
#include "cmdline/exit_codes.h"

namespace CLI {
class App;
}

namespace kinevar {

inline constexpr const char* kProgram = "kinevar-cli";

// A registered subcommand: its parser, its usage line (shown after a refused command line), and
// what runs when it was the one given (returns the process exit code).
struct Subcommand {
    CLI::App* parser = nullptr;
    std::string usage;
    std::function<int()> run;
};

Subcommand addRunCommand(CLI::App& app);
Subcommand addDefaultsCommand(CLI::App& app);
Subcommand addDeriveCommand(CLI::App& app);
Subcommand addPlotCommand(CLI::App& app);
Subcommand addModesCommand(CLI::App& app);
Subcommand addMeshCommand(CLI::App& app);
Subcommand addSweepCommand(CLI::App& app);
Subcommand addIsoCommand(CLI::App& app);
Subcommand addReportCommand(CLI::App& app);

}  // namespace kinevar
