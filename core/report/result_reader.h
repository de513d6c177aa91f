// A run as the result files hold it: the three histories row by row and the operating summary.
// Read back from the four files of a base path, or taken straight from a run in memory, so that
// tools and charts work on either the same way.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "mesh/derived_model.h"
#include "mesh/system_matrices.h"
#include "report/result_format.h"
#include "sim/run_histories.h"

namespace kinevar {

// One history file: a time per row and one column per degree of freedom, in the solver's units
// (rad, m and their rates). Row 0 is the stored column 0: for displacements the state
// back-extrapolated before the start, for the two others the initial velocity and acceleration.
struct HistoryTable {
    std::vector<double> time;                           // [s], 0 on row 0, + dt per row
    std::array<std::vector<double>, kDofCount> values;  // values[dof][row]

    std::size_t rowCount() const { return time.size(); }
};

struct RunResults {
    double pinionTeeth = 0.0;
    double wheelTeeth = 0.0;
    HistoryTable displacement;         // stepCount rows
    HistoryTable velocity;             // stepCount - 1 rows (the last column is not computed)
    HistoryTable acceleration;         // stepCount - 1 rows
    std::vector<double> contactForce;  // [N], one per acceleration row; row 0 is the start-up value
    SummaryValues summary;
    bool fromFiles = false;  // read from files: values carry their 7 or 8 decimals only
};

// A result file that is missing or not as the writers write it. what() is a French sentence
// naming the file and, where one is to blame, the line (counted from 1, as an editor shows it).
class ResultFileError : public std::runtime_error {
public:
    ResultFileError(const std::string& path, int line, const std::string& problem);
    const std::string& path() const { return path_; }
    int line() const { return line_; }  // 0 when the file as a whole is at fault

private:
    std::string path_;
    int line_;
};

// The memory to hold or parse a result file could not be had; what() is a French sentence naming
// the file and its size. Not a fault of the file, unlike ResultFileError.
class ResultMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads BASE_dep.txt, BASE_vit.txt, BASE_acc.txt and BASE_sommaire.txt. The files must be exactly
// as the writers write them (banner, tooth counts, header, rows of eight tab-terminated values, the
// summary's ten prints), apart from line ends, which may be CR LF or LF. The tooth counts must
// agree and the velocity and acceleration files must have one row less than the displacements.
// No line may be longer than 64 kio. Throws ResultFileError on the first problem found, and
// ResultMemoryError when memory runs out.
RunResults readResultFiles(const std::string& basePath);

// The same content taken from a run of a derived model: the values are exact where the files
// carry 7 or 8 decimals.
RunResults resultsFromRun(const DerivedModel& model, const RunHistories& histories);

}  // namespace kinevar
