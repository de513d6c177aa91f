#include "check/case_validation.h"

#include <utility>

#include "check/case_checks.h"
#include "check/problem_collector.h"
#include "sim/memory_budget.h"

namespace kinevar {

std::vector<CaseProblem> validateCase(const DerivedModel& model, const ValidationLimits& limits) {
    std::vector<CaseProblem> problems;
    ProblemCollector check(model, problems);
    checkInputs(check);
    checkIsoRating(check);
    if (hasErrors(problems)) return problems;
    checkMasses(check);
    if (hasErrors(problems)) return problems;
    checkDerivedFinite(check);
    if (hasErrors(problems)) return problems;
    checkMeshModel(check);
    if (hasErrors(problems)) return problems;
    checkRunSize(check, limits);
    if (hasErrors(problems)) return problems;
    checkInputWarnings(check);
    checkModelWarnings(check);
    checkMeshModelWarnings(check);
    return problems;
}

ValidationLimits machineLimits() {
    MemoryBudget budget = availableMemory();
    return {budget.bytes, std::move(budget.source)};
}

bool hasErrors(const std::vector<CaseProblem>& problems) {
    for (const CaseProblem& p : problems)
        if (p.severity == Severity::Error) return true;
    return false;
}

}  // namespace kinevar
