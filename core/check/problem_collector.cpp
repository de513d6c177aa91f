#include "check/problem_collector.h"

#include <string>

#include "model/case_fields.h"

namespace kinevar {

void ProblemCollector::nonZero(std::string_view key, std::string_view why) {
    if (numericValue(c_, *findInputField(key)) == 0.0) error(key, why);
}

bool ProblemCollector::refused(std::string_view key) const {
    for (const CaseProblem& problem : out_)
        if (problem.severity == Severity::Error && problem.field == key) return true;
    return false;
}

void ProblemCollector::add(Severity severity, std::string_view key, std::string_view why) {
    const std::string name(key);
    out_.push_back(
        {severity, name,
         describeField(name) + " = " + fieldValueText(c_, name) + " : " + std::string(why)});
}

}  // namespace kinevar
