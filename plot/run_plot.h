// What the charts and the figures panel of a run are drawn from: the results (read from files or
// taken from a run), the derived model when it is known, and the key figures of both.
#pragma once

#include <memory>
#include <optional>

#include "mesh/derived_model.h"
#include "report/key_figures.h"
#include "report/result_reader.h"

namespace kinevar {

struct RunPlot {
    std::shared_ptr<const RunResults> results;
    std::optional<DerivedModel> model;  // the run's model, when its case is known
    KeyFigures figures;
};

RunPlot makeRunPlot(RunResults results, std::optional<DerivedModel> model);

}  // namespace kinevar
