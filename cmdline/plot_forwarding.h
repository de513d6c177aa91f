// Charts are drawn by kinevar-plot, a separate program installed next to kinevar-cli, so that
// the command line does not load the GUI libraries for runs that draw nothing.
#pragma once

#include <string>
#include <vector>

#include "model/gear_pair_case.h"
#include "sim/run_histories.h"

namespace kinevar {

struct PlotRequest {
    std::string base;                        // of the result files
    std::string outputDir;                   // where the charts go
    std::string format;                      // png or svg
    const GearPairCase* gearCase = nullptr;  // the run's case: static force, mesh model chart
    bool figures = true;  // BASE_chiffres.txt from the files; false when written from memory
    // The run just computed (with its case): the charts are drawn from it rather than from the
    // rounded files.
    const RunHistories* histories = nullptr;
};

// Runs kinevar-plot on the result files, passing the case's inputs on exactly, or on the run's
// histories, which go whole through a pipe to its standard input: no temporary file to leave
// behind on an interruption, none that another user could read, and no second copy on disk of
// histories that may be large. Returns its exit code.
int forwardToPlotter(const PlotRequest& request);

// Runs kinevar-plot --campbell: the interference diagram of the case as BASE_campbell.<format>.
int forwardCampbellToPlotter(const std::string& base, const std::string& format,
                             const GearPairCase& gearCase);

// Runs kinevar-plot on the files of a sweep at `base` (BASE_sweep.csv and .json), writing its
// chart to `outputDir`. Returns its exit code.
int forwardSweepToPlotter(const std::string& base, const std::string& outputDir,
                          const std::string& format);

// Runs kinevar-plot --compare on saved runs or sweeps, writing the overlaid charts and the table
// of their figures (comparaison.txt and .csv) to `outputDir`. Returns its exit code.
int forwardComparisonToPlotter(const std::vector<std::string>& bases, const std::string& outputDir,
                               const std::string& format);

// What kinevar-plot --mesh needs to draw the mesh that kinevar-cli mesh printed: the case as
// entered (each value of a family is set over it), the torques and the family as typed.
struct MeshPlotRequest {
    std::string base;
    const GearPairCase* entered = nullptr;
    std::vector<double> torquePercents;
    std::string vary;  // "name=v1,v2,..." or "" for the case's mesh alone
};

// Runs kinevar-plot --mesh, which writes BASE_raideur.png, BASE_ete.png, BASE_partage.png (and
// BASE_carte_correction.png for a relief family) together or not at all. Returns its exit code.
int forwardMeshToPlotter(const MeshPlotRequest& request);

// What kinevar-plot --report needs: the report's base, the case as given (before the
// derivation, whose notes the report lists) and the saved results it includes.
struct ReportForwarding {
    std::string base;
    std::string caseName;   // the case file's name, "" for the defaults
    std::string sweepBase;  // "" for none
    std::string runBase;    // "" for none
    const GearPairCase* entered = nullptr;
};

// Runs kinevar-plot --report, which writes BASE_rapport.pdf. Returns its exit code.
int forwardReportToPlotter(const ReportForwarding& request);

}  // namespace kinevar
