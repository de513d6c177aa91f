#include "plot/run_plot.h"

namespace kinevar {

RunPlot makeRunPlot(RunResults results, std::optional<GearPairCase> derivedCase) {
    RunPlot run;
    run.results = std::make_shared<const RunResults>(std::move(results));
    run.derivedCase = std::move(derivedCase);
    run.figures = computeKeyFigures(*run.results, run.derivedCase ? &*run.derivedCase : nullptr);
    return run;
}

}  // namespace kinevar
