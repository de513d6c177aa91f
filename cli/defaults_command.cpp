// kinevar-cli defaults: the default case as a commented TOML case file.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "caseio/case_input.h"
#include "cli/commands.h"

namespace kinevar {

namespace {

int defaultsCommand() {
    std::fputs(caseFileText(GearPairCase{}).c_str(), stdout);
    return kExitOk;
}

}  // namespace

Subcommand addDefaultsCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "defaults", "Affiche le cas par défaut sous forme de fichier de cas TOML");
    return {command, "Usage : kinevar-cli defaults > CAS.toml", [] { return defaultsCommand(); }};
}

}  // namespace kinevar
