// kinevar-plot --report: the calculation report of a case as BASE_rapport.pdf.
#pragma once

#include <string>
#include <vector>

namespace kinevar {

struct ReportProgramOptions {
    std::string base;                   // of the report file
    std::vector<std::string> settings;  // the case's inputs as given, "key=value"
    std::string caseName;               // the case file's name for the title block
    std::string sweepBase;              // a saved sweep to include, or ""
    std::string runBase;                // a saved run to include, or ""
};

// Creates the QApplication from argc/argv. Returns the exit code: 0 done, 2 a setting or a saved
// result refused, 1 the report not written.
int writeReportProgram(const ReportProgramOptions& options, int& argc, char** argv);

}  // namespace kinevar
