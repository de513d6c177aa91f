#include "plot/run_plot.h"

namespace kinevar {

RunPlot makeRunPlot(RunResults results, std::optional<DerivedModel> model) {
    RunPlot run;
    run.results = std::make_shared<const RunResults>(std::move(results));
    run.model = std::move(model);
    run.figures = computeKeyFigures(*run.results, run.model ? &*run.model : nullptr);
    return run;
}

}  // namespace kinevar
