// The histories of a run handed whole from one program to another: kinevar-cli run --plot gives
// them to kinevar-plot through a pipe, so that the charts show the run as it was computed and not
// as the result files round it (7 decimals in SI units: 0.1 um on a displacement).
//
// The stream is for two programs of the same build on the same machine: a tag, the degree-of-
// freedom count, the column count and the time step, then the displacements, velocities,
// accelerations and contact forces as the run stores them, in the machine's own byte order.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <stdexcept>

#include "model/gear_pair_case.h"
#include "sim/run_histories.h"

namespace kinevar {

// A stream that is not one this build writes, or histories that are not those of the case; what()
// is a French sentence.
class HistoryTransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hands the stream to `write` in blocks, in order; stops at the first block it refuses and
// returns false then.
bool writeHistoryStream(const RunHistories& histories,
                        const std::function<bool(const char* data, std::size_t size)>& write);

// Reads a whole stream and checks it against the derived case it must come from: the same
// degrees of freedom, time step and column count, finite values, nothing after the end. Throws
// HistoryTransferError, or std::bad_alloc when the histories do not fit in memory.
RunHistories readHistoryStream(std::istream& in, const GearPairCase& derivedCase);

}  // namespace kinevar
