// kinevar-cli: run a gear-pair case from the command line, print its defaults or its derived
// quantities, draw the charts of a saved run, and list the natural modes of a case.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cmdline/french_parser.h"
#include "cmdline/standard_output.h"
#include "text/version.h"

namespace kinevar {

namespace {

// The usage of the command that was given, or of every command.
std::string usageOf(const std::vector<Subcommand>& commands) {
    for (const Subcommand& command : commands)
        if (command.parser->parsed()) return command.usage;
    std::string usage;
    for (const Subcommand& command : commands) usage += (usage.empty() ? "" : "\n") + command.usage;
    return usage;
}

using CommandAdder = Subcommand (*)(CLI::App&);

struct NamedCommand {
    std::string_view name;
    CommandAdder add;
};

// In the order the help lists them.
constexpr NamedCommand kCommands[] = {
    {"run", addRunCommand},   {"defaults", addDefaultsCommand}, {"derive", addDeriveCommand},
    {"plot", addPlotCommand}, {"modes", addModesCommand},       {"sweep", addSweepCommand},
    {"iso", addIsoCommand},   {"mesh", addMeshCommand},         {"report", addReportCommand},
};

// The parsers to build: only the command named first, when it is one (every run starts here,
// and building all nine parsers costs more than parsing the line); all of them otherwise, for
// the help and for naming the commands after a word that is none.
std::vector<Subcommand> addCommands(CLI::App& app, int argc, char** argv) {
    std::vector<Subcommand> commands;
    for (const NamedCommand& command : kCommands)
        if (argc > 1 && command.name == argv[1]) commands.push_back(command.add(app));
    if (commands.empty())
        for (const NamedCommand& command : kCommands) commands.push_back(command.add(app));
    return commands;
}

int runProgram(int argc, char** argv) {
    CLI::App app{std::string(kProductName) +
                     " : dynamique d'une paire d'engrenages droits sur arbres flexibles",
                 kProgram};
    useFrenchHelp(app);
    app.require_subcommand(1);

    const std::vector<Subcommand> commands = addCommands(app, argc, argv);
    for (const Subcommand& command : commands) command.parser->group("COMMANDES");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        // A first word that is no command reads better than "a command is expected".
        const bool noCommand = std::none_of(commands.begin(), commands.end(),
                                            [](const auto& c) { return c.parser->parsed(); });
        if (noCommand && argc > 1 && argv[1][0] != '-')
            return reportCommandLineError(kProgram,
                                          "commande inconnue « " + std::string(argv[1]) +
                                              " » ; les commandes sont run, defaults, derive, "
                                              "plot, modes, sweep, mesh, iso et report.",
                                          usageOf(commands));
        return reportParseError(error, kProgram, usageOf(commands));
    }
    for (const Subcommand& command : commands) {
        if (!command.parser->parsed()) continue;
        const int code = command.run();
        // Every refusal ends as a refused command line does: with the command's usage.
        if (code == kExitBadInput) printUsage(kProgram, command.usage);
        return code;
    }
    return kExitBadInput;
}

}  // namespace
}  // namespace kinevar

int main(int argc, char** argv) {
    using namespace kinevar;
    try {
        return finishStandardOutput(kProgram, runProgram(argc, argv));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr,
                     "%s : erreur : mémoire insuffisante : la machine n'a pas la mémoire que "
                     "demande cette commande.\n",
                     kProgram);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s : erreur interne : %s\n", kProgram, failure.what());
    }
    return kExitFailure;
}
