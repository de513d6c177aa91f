// Checks of option values whose messages are French, for the command-line parser.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace kinevar {

// One of the given words, e.g. the chart formats.
CLI::Validator oneOf(std::vector<std::string> words);

// A base of file names (BASE_dep.txt …): not a folder, and not ending in a folder separator,
// which would give hidden files such as "out/_dep.txt" or "._dep.txt".
CLI::Validator fileBaseName();

}  // namespace kinevar
