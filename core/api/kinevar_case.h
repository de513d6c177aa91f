// A case and its derivation, as every front end takes them: the defaults, a case file and
// "key=value" settings over them (with the checks and messages of `--set`), the derivation into
// one const model, the checks before a run, and the derived quantities as `derive` prints them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "caseio/case_input.h"   // CaseInputError, applySetting, caseFileText
#include "caseio/case_source.h"  // CaseSource, caseFromSource, unreadSettingWarnings
#include "check/case_validation.h"
#include "mesh/derived_model.h"  // derive, DerivedModel
#include "model/case_fields.h"   // inputFields, findInputField, inputValueText

namespace kinevar {

// The problems of a derived case before a run, with the limits of this machine (its memory).
std::vector<CaseProblem> runCaseProblems(const DerivedModel& model);

// What the mesh asks of the run, beside the derived fields of the case: the mean stiffness of
// the teeth over a mesh period, the free play of the clearance function and the mesh frequency.
struct MeshQuantity {
    std::string_view name;
    std::string_view unit;
    std::string_view meaning;  // French, UTF-8
    double value;
};
std::vector<MeshQuantity> meshQuantities(const DerivedModel& model);

// The normalised inputs and every derived quantity as `kinevar-cli derive` prints them: one line
// per input with its group and label, then one per derived quantity with its unit and meaning.
std::string derivedText(const DerivedModel& model);

// The normalised inputs and every derived quantity as one JSON object, numbers in shortest
// round-trip form (null where not finite): `kinevar-cli derive --json`.
std::string derivedJson(const DerivedModel& model);

}  // namespace kinevar
