// The plan of a sweep of the form's case, as the command line would make it for the same case
// and settings: the periodic mesh model (with the form's ρ, r and tensile contact), the case
// derived and checked as for a run except for the inputs a sweep chooses itself, the load torque
// balanced, the modes, the crossings and the speeds; one curve per value of a family.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "sweep/sweep_plan.h"
#include "sweep_inputs.h"

namespace kinevar {

struct PreparedSweepPlan {
    std::shared_ptr<const SweepPlan> plan;  // nullptr when refused
    QStringList errors;                     // the case's refusals, each naming its field and value
    QString errorField;                     // key of the input of the first refusal
    QStringList warnings;                   // the case's warnings: the sweep may go on
    std::optional<SweepSettingProblem> settingProblem;  // a setting refused for this case
    QString caseNote;  // the mesh model and the balanced load torque, in one sentence
};

// One curve, or one per value of `family` (a refused value is named in the errors).
PreparedSweepPlan prepareSweepPlan(GearPairCase formCase, const SweepSettings& settings,
                                   const SweepFamily& family = {});

}  // namespace kinevar
