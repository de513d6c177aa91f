// The calculation report of a case as one A4 PDF in French, for a reviewer without the tool:
// title block, inputs, operating geometry, mesh, modes and Campbell diagram, the ISO 6336-1
// dynamic factor, the sweep and the run when given, the warnings, and the case file last, so
// that the report reproduces its own results.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

#include "model/gear_pair_case.h"

namespace kinevar {

struct ReportRequest {
    GearPairCase entered;   // the inputs as given, before the derivation
    std::string caseName;   // the case file's name, or "" for the defaults
    std::string sweepBase;  // a saved sweep to include, or ""
    std::string runBase;    // a saved run to include, or ""
    QString date;           // as printed in the title block
};

// BASE_rapport.pdf.
std::string reportPath(const std::string& base);

// A sweep or run named in the request that cannot be read; what() names it (French).
class ReportInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the report to `path` whole or not at all: throws ReportInputError for a saved result
// that cannot be read, FileWriteError (files/atomic_file.h) when the file cannot be written.
// `progress` hears the name of each section as it starts. Needs a QApplication.
void writeCalculationReport(const ReportRequest& request, const std::string& path,
                            const std::function<void(const QString&)>& progress = {});

}  // namespace kinevar
