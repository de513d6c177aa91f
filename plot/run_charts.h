// The chart pages of a run: contact force, mesh deflection, angular speeds, lateral displacements,
// the mesh model (when the case is known) and the spectra of the steady state (when the run
// spans two mesh periods). Each page knows its file name and tab title.
#pragma once

#include <QString>
#include <vector>

#include "plot/chart_page.h"
#include "plot/run_plot.h"

namespace kinevar {

// One chart of a run: its page, or why the run cannot give it.
struct RunChart {
    QString fileSuffix;         // names the file: BASE_<fileSuffix>.png
    QString title;              // names the tab
    ChartPage* page = nullptr;  // without parent: the caller owns it; nullptr when missing
    QString missingReason;      // French sentence, when the page is missing
};

// Always in this order: force, deflexion, vitesses, lateral, engrenement, spectre; a run of the
// tooth-geometry model has partage_charge (the load sharing of its tooth pairs) before spectre.
std::vector<RunChart> makeRunCharts(const RunPlot& run);

}  // namespace kinevar
