#include "check/case_checks.h"

namespace kinevar {

// The model's law words the problems of its own inputs (mesh_law.h).
void checkMeshModel(ProblemCollector& check) {
    for (const LawInputProblem& problem : meshInputProblems(check.gearCase()))
        if (problem.refusal) check.error(problem.key, problem.why);
}

void checkMeshModelWarnings(ProblemCollector& check) {
    for (const LawInputProblem& problem : meshInputProblems(check.gearCase()))
        if (!problem.refusal) check.warning(problem.key, problem.why);
}

}  // namespace kinevar
