// What the charts and the figures panel of a run are drawn from: the results (read from files or
// taken from a run), the derived case when it is known, and the key figures of both.
#pragma once

#include <memory>
#include <optional>

#include "model/gear_pair_case.h"
#include "report/key_figures.h"
#include "report/result_reader.h"

namespace kinevar {

struct RunPlot {
    std::shared_ptr<const RunResults> results;
    std::optional<GearPairCase> derivedCase;  // deriveParameters has run on it
    KeyFigures figures;
};

RunPlot makeRunPlot(RunResults results, std::optional<GearPairCase> derivedCase);

}  // namespace kinevar
