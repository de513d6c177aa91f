// The speed sweep of a case, as every front end states it: the case (defaults, case file,
// settings), the sweep's settings as typed (over the [sweep] table of the case file), and the plan
// that follows, checked, derived and split into curves; then the sweep run on worker threads and
// its two files. Every refusal names the setting or the input and its value, in the command line's
// words.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/kinevar_run.h"  // RunOutcome
#include "caseio/case_source.h"
#include "sweep/parallel_sweep.h"
#include "sweep/point_replay.h"  // replayModel
#include "sweep/sweep_files.h"
#include "sweep/sweep_plan.h"

namespace kinevar {

struct TypedSweepRequest {
    CaseSource source;  // the case; its file may hold a [sweep] table, which the settings override
    // Settings as typed, by their key in the [sweep] table: from, to, count, direction, start,
    // steps_per_mesh, tolerance, vary, jobs. Messages name them as the options --from, --to...
    std::map<std::string, std::string> given;
    bool linear = false, dense = false, noRefine = false;  // set here or in the table
};

// A request the sweep refuses; what() is the complete French sentence.
class SweepRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What planning says along the way (French, UTF-8): warnings, and notes such as the inputs the
// derivation changed and the load torque each curve is balanced with.
struct SweepMessages {
    std::function<void(const std::string&)> warning;
    std::function<void(const std::string&)> note;
};

struct PlannedSweep {
    SweepPlan plan;
    int jobs = 1;  // worker threads: `jobs` as given, else the default of the caller
};

// The sweep's case runs the periodic mesh model unless its file or a setting names a model; the
// load torque of each curve balances the motor torque; `vary` makes one curve per value. Throws
// SweepRefused on the first refusal, before any work.
PlannedSweep planSweep(const TypedSweepRequest& request, const SweepMessages& messages,
                       int defaultJobs);

// A family of curves stated by value: one per value of an input, as a window reads them.
struct SweepFamily {
    std::string key;             // the input varied ("" for a single curve)
    std::vector<double> values;  // distinct, in the order typed
};

// The plan of a sweep of a case held in memory (a window's form), or why it is refused.
struct CaseSweepPlan {
    std::shared_ptr<const SweepPlan> plan;  // nullptr when refused
    std::vector<std::string> errors;        // the case's refusals, each naming its field and value
    std::string errorField;                 // key of the input of the first refusal
    std::vector<std::string> warnings;      // the case's warnings: the sweep may go on
    std::optional<SweepSettingProblem> settingProblem;  // a setting refused for this case
    bool caseWasClassic = false;  // the case chose the classic model; the sweep runs the periodic
};

// The same plan as the command line makes for the same case and settings: the periodic mesh
// model (with the case's rho, r and tensile contact, whatever model the case chose), each curve's
// case derived and checked as a sweep checks it, the load torque balanced, the modes, crossings
// and speeds. A refused value of the family is named in the errors.
CaseSweepPlan planCaseSweep(GearPairCase entered, const SweepSettings& settings,
                            const SweepFamily& family = {});

// "balayage de 218 points : …", said before the work starts, so that the size of a sweep is no
// surprise (a dense refinement of a short grid).
std::string plannedPointsText(const SweepPlan& plan);

// A closer look at one point of a sweep: `replay` (replayModel of the point's curve) run from the
// state the point settled in, its histories kept as a run keeps them. `settled` is false, and
// nothing was run, when the point has no such state (not run, or failed).
struct PointReplay {
    RunOutcome run;
    bool settled = true;
};
PointReplay replaySweepPoint(const DerivedModel& replay, const PointResult& point,
                             StepMethod method, const ProgressFn& progress = {});

}  // namespace kinevar
