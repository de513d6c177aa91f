// The operating summary of a case: tooth counts, operating centre distance, pressure angle and
// pitch radii, contact ratio, approach and recess durations and the operating backlash, then the
// mesh model's own line for every model but the classic one.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "mesh/derived_model.h"
#include "report/result_format.h"

namespace kinevar {

// The summary's values of a derived model, in the units the report prints them in.
SummaryValues summaryValues(const DerivedModel& model);

// The value of the mesh model's summary field `name` ("g", the free play in mm, for a phase-based
// law), or nothing when the model has no such field.
std::optional<double> meshSummaryValue(const SummaryValues& values, std::string_view name);

// The mesh model's line of the summary, without its line end (Windows-1252); empty for a model
// without summary fields.
std::string meshModelLine(const SummaryValues& values);

// Writes the report of a derived model (Windows-1252, CR LF).
void writeSummaryReport(std::ostream& out, const DerivedModel& model);

// Writes basePath + "_sommaire.txt" in place, atomically; throws FileWriteError.
void writeSummaryReport(const DerivedModel& model, const std::string& basePath);

}  // namespace kinevar
