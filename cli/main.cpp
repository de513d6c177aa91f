// kinevar-cli: run a gear-pair case from the command line, print its defaults or its derived
// quantities, and draw the charts of a saved run.
#include <CLI/CLI.hpp>

#include <vector>

#include "cli/commands.h"
#include "text/version.h"

namespace kinevar {

void addCaseOptions(CLI::App& command, CaseSource& source, bool positional) {
    if (positional)
        command.add_option("case", source.caseFile, "Fichier de cas TOML (défauts sinon)")
            ->check(CLI::ExistingFile);
    command
        .add_option("--set", source.settings,
                    "Remplace une entrée : nom=valeur, unités du formulaire (répétable)")
        ->take_all()
        ->allow_extra_args(false);
}

}  // namespace kinevar

int main(int argc, char** argv) {
    using namespace kinevar;
    CLI::App app{std::string(kProductName) +
                 " : dynamique d'une paire d'engrenages droits sur arbres flexibles"};
    app.require_subcommand(1);

    const std::vector<Subcommand> commands = {
        addRunCommand(app),
        addDefaultsCommand(app),
        addDeriveCommand(app),
        addPlotCommand(app),
    };

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? kExitOk : kExitBadInput;
    }
    for (const Subcommand& command : commands)
        if (command.parser->parsed()) return command.run();
    return kExitBadInput;
}
