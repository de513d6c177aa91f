#include "cmdline/french_parser.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace kinevar {
namespace {

// "« a » « b »" from the parser's space-separated list of arguments.
std::string quotedList(std::string_view list) {
    std::string text;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) {
            if (!text.empty()) text += " ";
            text += "« " + std::string(list.substr(start, end - start)) + " »";
        }
        start = end + 1;
    }
    return text;
}

// The option or argument a message starts with ("--output: …"), or the whole text.
std::string_view nameBeforeColon(std::string_view what) {
    return what.substr(0, what.find(": "));
}

std::string afterColon(std::string_view what) {
    const std::size_t colon = what.find(": ");
    return colon == std::string_view::npos ? std::string() : std::string(what.substr(colon + 2));
}

std::string requiredMessage(std::string_view what) {
    if (what.starts_with("A subcommand")) return "une commande est attendue.";
    constexpr std::string_view kSuffix = " is required";
    if (what.ends_with(kSuffix))
        return "« " + std::string(what.substr(0, what.size() - kSuffix.size())) +
               " » est obligatoire.";
    return "un argument obligatoire manque.";
}

std::string extrasMessage(std::string_view what) {
    const std::string arguments = afterColon(what);
    const bool several = arguments.find(' ') != std::string::npos;
    return std::string(several ? "arguments inattendus : " : "argument inattendu : ") +
           quotedList(arguments) + ".";
}

// "Expected exactly 1 arguments to --output, got 0", "--output: 1 required TEXT missing", …
std::string mismatchMessage(std::string_view what) {
    constexpr std::string_view kTo = " arguments to ";
    std::string_view name = nameBeforeColon(what);
    if (const std::size_t to = what.find(kTo); to != std::string_view::npos) {
        name = what.substr(to + kTo.size());
        name = name.substr(0, name.find(','));
    }
    const bool missing = what.find("missing") != std::string_view::npos ||
                         what.find("got 0") != std::string_view::npos ||
                         what.find("At least") != std::string_view::npos;
    return "« " + std::string(name) + (missing ? " » attend une valeur." : " » : trop de valeurs.");
}

}  // namespace

void useFrenchHelp(CLI::App& app) {
    app.set_help_flag("-h,--help", "Affiche cette aide");
    const auto formatter = app.get_formatter();
    formatter->label("Positionals", "ARGUMENTS");
    formatter->label("SUBCOMMAND", "COMMANDE");
    formatter->label("SUBCOMMANDS", "COMMANDES");
    formatter->label("REQUIRED", "OBLIGATOIRE");
    formatter->label("TEXT", "TEXTE");
}

std::string frenchParseMessage(const CLI::Error& error) {
    // By type: the parser names some errors after the subcommand they happened in.
    const std::string_view what = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error)) return requiredMessage(what);
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return extrasMessage(what);
    if (dynamic_cast<const CLI::ValidationError*>(&error))
        return "« " + std::string(nameBeforeColon(what)) + " » : " + afterColon(what);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return mismatchMessage(what);
    if (dynamic_cast<const CLI::ConversionError*>(&error))
        return "« " + std::string(nameBeforeColon(what)) + " » : valeur refusée.";
    return "ligne de commande refusée.";
}

void printUsage(std::string_view program, std::string_view usage) {
    const std::string name(program);
    std::fprintf(stderr, "%s\n« %s --help » décrit les options.\n", std::string(usage).c_str(),
                 name.c_str());
}

int reportCommandLineError(std::string_view program, const std::string& message,
                           std::string_view usage) {
    std::fprintf(stderr, "%s : erreur : %s\n", std::string(program).c_str(), message.c_str());
    printUsage(program, usage);
    return 2;
}

int reportParseError(const CLI::Error& error, std::string_view program, std::string_view usage) {
    return reportCommandLineError(program, frenchParseMessage(error), usage);
}

}  // namespace kinevar
