// Collects the problems of a case, each worded as "« label » (group, key) = value : why".
#pragma once

#include <string_view>
#include <vector>

#include "check/case_validation.h"
#include "mesh/derived_model.h"

namespace kinevar {

class ProblemCollector {
public:
    ProblemCollector(const DerivedModel& model, std::vector<CaseProblem>& out)
        : model_(model), c_(model.gearCase()), out_(out) {}

    void error(std::string_view key, std::string_view why) { add(Severity::Error, key, why); }
    void warning(std::string_view key, std::string_view why) { add(Severity::Warning, key, why); }

    // An input that must not be zero, with the reason it matters.
    void nonZero(std::string_view key, std::string_view why);

    // True when an error names this input already.
    bool refused(std::string_view key) const;

    const GearPairCase& gearCase() const { return c_; }
    const DerivedModel& model() const { return model_; }

private:
    void add(Severity severity, std::string_view key, std::string_view why);

    const DerivedModel& model_;
    const GearPairCase& c_;
    std::vector<CaseProblem>& out_;
};

}  // namespace kinevar
