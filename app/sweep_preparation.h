// The plan of a sweep of the form's case (api/kinevar_sweep.h: the same plan as the command line
// makes for the same case and settings), with its messages as the window shows them and the
// sentence that says which case it sweeps.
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
