// How the tooth pairs of a run of the tooth-geometry model shared the mesh, row by row, from the
// run's own histories and the case's law: at each row the pinion angle gives the mesh phase and
// the pairs in contact, the mesh deflection delta says which are loaded (delta above the pair's
// relief gap g_i) and each loaded pair carries k_i (delta - g_i) of the teeth's elastic force.
// Nothing is stored for it in the result files, which stay as every model writes them.
//
// A pair keeps one slot from entry to exit, the count of pairs entered before it modulo the most
// pairs in contact at once: a curve per slot shows a pair take its load, carry it and hand it on,
// then the next pair of that slot.
#pragma once

#include <optional>
#include <vector>

#include "mesh/derived_model.h"
#include "report/result_reader.h"

namespace kinevar {

struct RunLoadSharing {
    std::vector<double> time;      // [s], one per displacement row from row 1
    std::vector<int> loadedPairs;  // pairs whose working flanks carry load
    // shares[slot][row]: the part of the elastic force on the working flanks that the slot's
    // pair carries; 0 while it is out of contact or unloaded, and at rows where no pair is.
    std::vector<std::vector<double>> shares;
};

// Nothing unless the model's law is the tooth-geometry law with sound teeth.
std::optional<RunLoadSharing> runLoadSharing(const RunResults& results, const DerivedModel& model);

}  // namespace kinevar
