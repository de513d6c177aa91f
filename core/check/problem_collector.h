// Collects the problems of a case, each worded as "« label » (group, key) = value : why".
#pragma once

#include <string_view>
#include <vector>

#include "check/case_validation.h"
#include "model/gear_pair_case.h"

namespace kinevar {

class ProblemCollector {
public:
    ProblemCollector(const GearPairCase& c, std::vector<CaseProblem>& out) : c_(c), out_(out) {}

    void error(std::string_view key, std::string_view why) { add(Severity::Error, key, why); }
    void warning(std::string_view key, std::string_view why) { add(Severity::Warning, key, why); }

    // An input that must not be zero, with the reason it matters.
    void nonZero(std::string_view key, std::string_view why);

    // True when an error names this input already.
    bool refused(std::string_view key) const;

    const GearPairCase& gearCase() const { return c_; }

private:
    void add(Severity severity, std::string_view key, std::string_view why);

    const GearPairCase& c_;
    std::vector<CaseProblem>& out_;
};

}  // namespace kinevar
