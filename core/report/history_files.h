// The three time-history files: displacements, velocities, and accelerations with the dynamic
// contact force. Tab-separated, Windows-1252, CR LF; one row per stored time column.
#pragma once

#include <memory>
#include <ostream>

#include "model/gear_pair_case.h"
#include "report/result_format.h"
#include "sim/run_histories.h"

namespace kinevar {

// Rows written: stepCount for displacements, stepCount - 1 for the two others.
int historyRowCount(HistoryKind kind, int stepCount);

// One history file written row by row, so that it can follow a run as its columns are finished:
// row k reads column k of the histories (and the contact force of column k).
class HistoryFileWriter {
public:
    // Writes the head: banner, tooth counts, header.
    HistoryFileWriter(std::ostream& out, HistoryKind kind, const GearPairCase& gearCase,
                      const RunHistories& histories);

    int rowCount() const { return rows_; }
    int rowsWritten() const { return next_; }
    // Formats the rows from the next one up to `endRow` (clamped to the row count) and writes
    // every full block; the last rows go out with finish().
    void writeRowsBefore(int endRow);
    // Writes what remains of the rows and of the block.
    void finish();

private:
    std::ostream& out_;
    const RunHistories& h_;
    const double* values_;
    bool withForce_;
    int rows_;
    int next_ = 0;
    double t_ = 0.0;  // accumulated, not k * dt, as the files have always been
    std::size_t rowChars_;
    std::size_t blockChars_;
    std::unique_ptr<char[]> block_;
    char* end_;  // where the next row goes in the block
};

// Writes one history file of a run whole: banner, tooth counts, header, rows.
void writeHistoryFile(std::ostream& out, HistoryKind kind, const GearPairCase& gearCase,
                      const RunHistories& histories);

}  // namespace kinevar
