// What kinevar-cli and kinevar-plot share of their command-line parsing: the parser's help and
// error messages in French, with the usage line after an error.
#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace kinevar {

// French help texts and labels. Call before adding options and subcommands: subcommands copy
// their parent's help flag and formatter when they are created.
void useFrenchHelp(CLI::App& app);

// The parser's English error as a French sentence naming the option or argument at fault.
std::string frenchParseMessage(const CLI::Error& error);

// Prints the usage lines and where to find the help on standard error, after a refusal.
void printUsage(std::string_view program, std::string_view usage);

// Prints "PROGRAM : erreur : <message>", the usage lines and where to find the help on standard
// error. Returns the exit code for refused arguments (2).
int reportCommandLineError(std::string_view program, const std::string& message,
                           std::string_view usage);
int reportParseError(const CLI::Error& error, std::string_view program, std::string_view usage);

}  // namespace kinevar
