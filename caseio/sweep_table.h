// The settings of a speed sweep that a case file may hold in its [sweep] table, handed over as
// text with their type and line, for the sweep's own checks; and whether a case file names an
// input at all (a sweep runs the periodic mesh model unless the case names one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kinevar {

struct SweepTableEntry {
    enum class Kind { Number, Text, Boolean, Other };
    std::string key;
    std::string text;  // numbers in shortest round-trip form, texts as written, true or false
    Kind kind = Kind::Other;
    bool integer = false;  // a number written without a fraction or exponent
    long line = 0;         // from 1; 0 when unknown
};

// The entries of the [sweep] table in the order written; none without a table. A file that
// cannot be read or parsed throws CaseInputError, in the words of the case reader.
std::vector<SweepTableEntry> readSweepTable(const std::string& path);

// True when the case file sets `key` outside any table. Throws as readSweepTable.
bool caseFileSets(const std::string& path, std::string_view key);

}  // namespace kinevar
