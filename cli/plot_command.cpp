// kinevar-cli plot: charts of a saved run, drawn by kinevar-plot.
#include <filesystem>

#include "cli/case_loading.h"
#include "cli/commands.h"
#include "cli/plot_forwarding.h"
#include "model/derive_parameters.h"

namespace kinevar {

int plotCommand(const PlotOptions& options) {
    std::string outputDir = options.outputDir;
    if (outputDir.empty()) {
        const auto folder = std::filesystem::path(options.base).parent_path();
        outputDir = folder.empty() ? "." : folder.string();
    }
    const bool withCase = !options.source.caseFile.empty() || !options.source.settings.empty();
    if (!withCase) return forwardToPlotter(options.base, outputDir, options.format, nullptr);
    auto loaded = loadCase(options.source);
    if (!loaded) return kExitBadInput;
    deriveParameters(*loaded);
    return forwardToPlotter(options.base, outputDir, options.format, &*loaded);
}

}  // namespace kinevar
