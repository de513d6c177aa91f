// kinevar-plot --mesh: the charts of the quasi-static mesh of a case, or of a family of cases, as
// kinevar-cli mesh --plot asks for them: BASE_raideur.png, BASE_ete.png, BASE_partage.png and, for
// a family over a tip relief input at several torques, BASE_carte_correction.png.
#pragma once

#include <string>
#include <vector>

namespace kinevar {

struct MeshPlotArguments {
    std::string base;
    std::vector<double> torquePercents;
    std::string vary;                   // "name=v1,v2,..." or ""
    std::vector<std::string> settings;  // the case as entered, key=value over the defaults
};

// Creates the QApplication from argc/argv. The files are put in place together: all or none.
// Prints nothing when done (kinevar-cli names the files). Returns the exit code: 0 done, 2 a
// refused setting, case or family, 1 a file not written.
int drawMeshCharts(const MeshPlotArguments& arguments, int& argc, char** argv);

}  // namespace kinevar
