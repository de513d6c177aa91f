// kinevar-plot --campbell: the interference diagram of a case as BASE_campbell.png (or .svg).
#pragma once

#include <string>
#include <vector>

namespace kinevar {

// The case comes from `settings` (key=value over the defaults). Creates the QApplication from
// argc/argv. Returns the exit code: 0 done, 2 a refused setting or case, 1 a file not written or
// modes that could not be computed.
int drawCampbellDiagram(const std::string& base, const std::string& format,
                        const std::vector<std::string>& settings, int& argc, char** argv);

}  // namespace kinevar
