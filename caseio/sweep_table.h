// The settings of a speed sweep that a case file may hold in its [sweep] table, handed over as
// text with their type and line, for the sweep's own checks.
#pragma once

#include <string>
#include <vector>

namespace kinevar {

struct SweepTableEntry {
    enum class Kind { Number, Text, Boolean, Other };
    std::string key;
    std::string text;  // numbers in shortest round-trip form, texts as written, true or false
    Kind kind = Kind::Other;
    long line = 0;  // from 1; 0 when unknown
};

// The entries of the [sweep] table in the order written; none without a table. A file that
// cannot be read or parsed throws CaseInputError, in the words of the case reader.
std::vector<SweepTableEntry> readSweepTable(const std::string& path);

}  // namespace kinevar
