#include "cli/case_loading.h"

#include <cstdio>

#include "check/case_validation.h"
#include "cli/case_input.h"

namespace kinevar {

std::optional<GearPairCase> loadCase(const CaseSource& source) {
    GearPairCase gearCase;
    try {
        if (!source.caseFile.empty()) applyCaseFile(gearCase, source.caseFile);
        for (const std::string& setting : source.settings) applySetting(gearCase, setting);
    } catch (const CaseInputError& error) {
        std::fprintf(stderr, "kinevar-cli : erreur : %s\n", error.what());
        return std::nullopt;
    }
    return gearCase;
}

bool reportValidation(const GearPairCase& derived) {
    const auto problems = validateCase(derived, machineLimits());
    for (const CaseProblem& problem : problems)
        std::fprintf(stderr, "kinevar-cli : %s : %s\n",
                     problem.severity == Severity::Error ? "erreur" : "attention",
                     problem.message.c_str());
    if (hasErrors(problems)) {
        std::fputs("kinevar-cli : cas refusé, aucun fichier n'a été écrit.\n", stderr);
        return false;
    }
    return true;
}

}  // namespace kinevar
