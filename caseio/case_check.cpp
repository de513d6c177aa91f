#include "caseio/case_check.h"

#include <cstdio>
#include <string>

#include "check/case_validation.h"

namespace kinevar {

bool reportCaseProblems(std::string_view program, const DerivedModel& model, bool warnings) {
    const std::string name(program);
    const auto problems = validateCase(model, machineLimits());
    for (const CaseProblem& problem : problems)
        if (warnings || problem.severity == Severity::Error)
            std::fprintf(stderr, "%s : %s : %s\n", name.c_str(),
                         problem.severity == Severity::Error ? "erreur" : "attention",
                         problem.message.c_str());
    if (!hasErrors(problems)) return true;
    std::fprintf(stderr, "%s : cas refusé, aucun fichier n'a été écrit.\n", name.c_str());
    return false;
}

}  // namespace kinevar
