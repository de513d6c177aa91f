// Runs or sweeps side by side: the inputs that differ between their cases, and their figure
// tables merged into one table with a column per base, written as comparaison.txt and
// comparaison.csv. Every value is the text of its own figure table (BASE_chiffres.txt for a run),
// never recomputed or rounded again.
#pragma once

#include <string>
#include <vector>

#include "compare/case_differences.h"
#include "report/figure_table.h"

namespace kinevar {

// One column: the base's name and its figure table.
struct ComparedFigures {
    std::string name;
    std::vector<FigureSection> sections;
};

struct ComparisonRow {
    std::string section;  // the section's title, without what varies from base to base
    std::string label;    // with the column of a section of several ("— Dernier tour")
    std::string unit;
    std::vector<std::string> values;  // one per base; "—" where a base has no such row
};

struct Comparison {
    std::string kind;                     // "calculs" or "balayages": what is compared
    std::vector<std::string> names;       // one per base, in the order given
    std::vector<std::string> legends;     // per base: "référence", then what differs from it
    std::vector<ValueDifference> inputs;  // the inputs that differ, with each base's value
    std::vector<ComparisonRow> rows;      // the figures
    std::vector<std::string> notes;       // the tables' notes, named by base where they differ
};

// The first base is the reference each legend is worded against. `cases` holds one list of
// values per base, in the same order as `figures`.
Comparison compareBases(const std::string& kind, const std::vector<ComparedFigures>& figures,
                        const std::vector<NamedValues>& cases);

// comparaison.txt: the bases and what differs from the reference, the inputs that differ, then
// one line per figure with a right-aligned column per base, and the notes.
std::string comparisonText(const Comparison& comparison);

// comparaison.csv: "section,grandeur,unite,BASE1,BASE2…", the inputs that differ first; fields
// quoted where they hold a comma or a quote (RFC 4180), "\n" line ends.
std::string comparisonCsv(const Comparison& comparison);

}  // namespace kinevar
