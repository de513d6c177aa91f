// Saved runs or saved sweeps read for a comparison: what each is, its charts' data, its figure
// table and its case, and the comparison of their figures and inputs. One kind at a time: runs
// and sweeps have neither the same charts nor the same figures.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

#include "compare/comparison_table.h"
#include "plot/kv_chart.h"
#include "plot/run_plot.h"

namespace kinevar {

enum class ComparedKind { Runs, Sweeps };

// Bases that cannot be compared: fewer than two, a kind of each, a missing or unreadable file.
// what() is a French sentence naming the bases or the file.
class CompareError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ComparedBases {
    ComparedKind kind = ComparedKind::Runs;
    // One per column of the comparison: a run, or a curve of a sweep (every curve of a family).
    // Its legend: "NAME (référence)" or "NAME : what differs from the reference".
    std::vector<QString> legends;
    // The same, each after its colour's name ("bleu : …"), one a line.
    QString colourKey;
    std::vector<RunPlot> runs;  // runs, in the order given
    KvChartData sweeps;         // sweeps: every curve of every base, one curve label per column
    Comparison comparison;
};

// A run is named by the base of BASE_dep.txt (its case read from BASE_cas.toml), a sweep by the
// base of BASE_sweep.json and .csv. A base that is both is taken for what the others are (a run
// when all are both). Throws CompareError.
ComparedBases loadComparedBases(const std::vector<std::string>& bases);

}  // namespace kinevar
