// The values every mesh law gives beside its contact: its stiffness levels, the problems of its
// inputs, its line in the summary file and the data of its charts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kinevar {

// Three levels of the mesh stiffness that bound the natural frequencies of the pair.
struct MeshStiffnessLevels {
    double single = 0.0;  // the lowest working level: one pair in contact [N/m]
    double mean = 0.0;    // the mean over one mesh period [N/m]
    double max = 0.0;     // the highest level: two pairs in contact [N/m]
};

// How the modes name a law's three levels (UTF-8): by default those of a wave typed as kMax and
// rho; a law that computes its stiffness names its lowest and highest level and says whence they
// come.
struct StiffnessLevelNames {
    std::string_view low = "ρ·kMax";
    std::string_view mean = "k̄";
    std::string_view high = "kMax";
    std::string_view source;  // "" when the levels are typed as kMax and rho
};

// A problem with one of a law's own inputs: a refusal (the run cannot go on) or a warning.
struct LawInputProblem {
    bool refusal = true;
    std::string_view key;  // the input field
    std::string why;       // French, ends with a full stop
};

// One value of a law's line in the summary file, printed "%12.8f": "name = value" and its unit.
struct SummaryField {
    std::string_view name;  // ASCII
    std::string_view unit;  // Windows-1252, written right after the value, e.g. " [mm] "
};

// Where a stiffness chart marks the contact.
enum class ContactMark {
    PairEnters,   // phase 0: a new pair takes load
    PairLeaves,   // phase c - p: the pair ahead leaves
    PitchPoint,   // the classic mesh angle at the end of the approach
    ContactEnds,  // the classic mesh angle at the end of contact
};

struct ChartMark {
    ContactMark mark;
    double angle = 0.0;  // pinion rotation [rad]
};

struct ChartLevel {
    std::string name;    // French (UTF-8), e.g. "k̄"
    double value = 0.0;  // [N/m]
};

// What the charts of a law show: k against the pinion's rotation with the working flanks pressed
// together, and the clearance function f(delta), the mesh force being k f(delta).
struct MeshLawChart {
    bool phaseBased = false;        // the law reads the phase of the rotation (else its own angle)
    double rotationEnd = 0.0;       // the rotation drawn, from 0 [rad]
    std::vector<double> rotation;   // pinion rotation [rad]
    std::vector<double> meshAngle;  // what the law reads there: the phase, or the mesh angle [rad]
    std::vector<double> stiffness;  // [N/m]
    std::vector<ChartLevel> levels;
    std::vector<ChartMark> marks;
    double backFlankStart = 0.0;     // the play the deflection crosses to the back flanks [m]
    std::vector<double> deflection;  // [m]
    std::vector<double> clearance;   // f(delta) [m]
};

}  // namespace kinevar
