#include "cmdline/case_options.h"

#include <CLI/CLI.hpp>

namespace kinevar {

void addCaseOptions(CLI::App& command, CaseSource& source, bool positional) {
    // A missing case file is reported by the case loader, in the same words as a bad one.
    if (positional)
        command.add_option("case", source.caseFile, "Fichier de cas TOML (défauts sinon)");
    command
        .add_option("--set", source.settings,
                    "Remplace une entrée : nom=valeur, unités du formulaire (répétable)")
        ->take_all()
        ->allow_extra_args(false);
}

}  // namespace kinevar
