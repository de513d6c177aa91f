// kinevar-plot --compare: saved runs or sweeps drawn over one another, as image files, with the
// table of their figures side by side (comparaison.txt and comparaison.csv).
#pragma once

#include <string>
#include <vector>

namespace kinevar {

// Reads the bases (runs or sweeps, not both), writes into `outputDir` (the first base's folder
// when empty) comparaison_<chart>.<format>, comparaison.txt and comparaison.csv, each whole or not
// at all. Creates the QApplication from argc/argv. Returns the exit code: 0 done, 2 bases that
// cannot be compared (named), 1 a file not written.
int drawComparison(const std::vector<std::string>& bases, const std::string& outputDir,
                   const std::string& format, int& argc, char** argv);

}  // namespace kinevar
