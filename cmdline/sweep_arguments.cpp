#include "cmdline/sweep_arguments.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "cmdline/case_options.h"
#include "cmdline/option_checks.h"

namespace kinevar {
namespace {

// The options that take a value, by their key in the [sweep] table.
struct ValueOption {
    const char* key;
    const char* flag;
    const char* type;
    const char* help;
};

constexpr ValueOption kValueOptions[] = {
    {"from", "--from", "TR/MIN", "Vitesse de départ (défaut : 300)"},
    {"to", "--to", "TR/MIN", "Vitesse d'arrivée (défaut : 10000)"},
    {"count", "--count", "N", "Nombre de vitesses de la grille (défaut : 100)"},
    {"direction", "--direction", "up|down|both", "Sens du balayage (défaut : both)"},
    {"start", "--start", "continuation|static", "Départ de chaque point (défaut : continuation)"},
    {"steps_per_mesh", "--steps-per-mesh", "N",
     "Pas par période d'engrènement, au moins (défaut : 400)"},
    {"tolerance", "--tolerance", "X", "Tolérance de convergence / force statique (défaut : 2e-3)"},
    {"vary", "--vary", "NOM=V1,V2,...", "Une courbe par valeur d'une entrée"},
    {"jobs", "--jobs", "N", "Nombre de fils de calcul (défaut : tous les cœurs)"},
};

}  // namespace

std::string sweepUsage(const std::string& command) {
    return "Usage : " + command +
           " [CAS.toml] [--set nom=valeur]... [--from 300] [--to 10000] [--count 100] "
           "[--linear] [--direction up|down|both] [--start continuation|static] "
           "[--steps-per-mesh 400] [--tolerance 2e-3] [--dense] [--no-refine] "
           "[--vary nom=v1,v2,...] [--jobs N] [-o BASE] [--plot] [--format png|svg]";
}

void MessageSink::error(const std::string& message) const {
    if (!quiet) std::fprintf(stderr, "%s : erreur : %s\n", program.c_str(), message.c_str());
}

void MessageSink::warning(const std::string& message) const {
    if (!quiet) std::fprintf(stderr, "%s : attention : %s\n", program.c_str(), message.c_str());
}

void MessageSink::note(const std::string& message) const {
    if (!quiet) std::fprintf(stderr, "%s : %s\n", program.c_str(), message.c_str());
}

void addSweepOptions(CLI::App& command, SweepArguments& arguments) {
    addCaseOptions(command, arguments.request.source, true);
    for (const ValueOption& option : kValueOptions) {
        const std::string key = option.key;
        command
            .add_option_function<std::string>(
                option.flag,
                [&arguments, key](const std::string& value) {
                    arguments.request.given[key] = value;
                },
                option.help)
            ->type_name(option.type)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // the last one wins
    }
    command.add_flag("--linear", arguments.request.linear,
                     "Vitesses également espacées (log sinon)");
    command.add_flag("--dense", arguments.request.dense,
                     "Pas exact (matrices pleines) au lieu du pas rapide");
    command.add_flag("--no-refine", arguments.request.noRefine,
                     "Sans points ajoutés autour des croisements modes / harmoniques ni aux bords "
                     "des sauts");
    command
        .add_option("-o,--output", arguments.base, "Base des noms de fichiers (défaut : kinevar)")
        ->check(fileBaseName());
    command.add_flag("--plot", arguments.plot, "Dessine aussi le graphique K_v(n)");
    command.add_option("--format", arguments.format, "Format du graphique")
        ->type_name("png|svg")
        ->check(oneOf({"png", "svg"}));
}

std::optional<PlannedSweep> prepareSweep(const SweepArguments& arguments,
                                         const MessageSink& messages, int defaultJobs) {
    try {
        return planSweep(arguments.request,
                         {[&messages](const std::string& m) { messages.warning(m); },
                          [&messages](const std::string& m) { messages.note(m); }},
                         defaultJobs);
    } catch (const SweepRefused& refusal) {
        messages.error(refusal.what());
        messages.note("balayage refusé, aucun fichier n'a été écrit.");
        return std::nullopt;
    }
}

}  // namespace kinevar
