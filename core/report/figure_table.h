// The summary values and key figures of a run as a table of labelled values, shown by the results
// panel and written as BASE_chiffres.txt. Values that need the case of the run and do not have it
// read "non disponible" with the reason; figures computed from the rounded files say so.
#pragma once

#include <string>
#include <vector>

#include "report/key_figures.h"
#include "report/result_reader.h"

namespace kinevar {

struct FigureRow {
    std::string label;
    std::vector<std::string> values;  // one per column of its section
    std::string unit;
};

struct FigureSection {
    std::string title;
    std::vector<std::string> columns;  // column titles; empty for a single unnamed column
    std::vector<FigureRow> rows;
};

std::vector<FigureSection> figureTable(const RunResults& results, const KeyFigures& figures,
                                       bool caseKnown);

// The table as UTF-8 text, one "label : value unit" per line, sections separated by a blank line.
// A section without rows is a note. Every value fits its column: numbers too wide for fixed
// point (a run that diverged) are written with an exponent.
std::string figureTableText(const std::vector<FigureSection>& table);

}  // namespace kinevar
