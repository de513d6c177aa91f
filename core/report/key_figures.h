// The figures an engineer reads first from a run: contact force extremes and mean, dynamic
// factor, mesh deflection, mesh and natural frequencies.
//
// What needs the derived model of the run:
//   - the static force (motor torque / pinion base radius), hence the dynamic factor;
//   - the mesh natural frequency (the peak stiffness of its law and the equivalent mesh mass).
// What the four files give alone:
//   - force maximum, minimum and mean;
//   - the input speed (mean pinion speed of the velocity file) and the mesh frequency;
//   - the base radii, hence the mesh deflection, through rw cos(alphaW) = r cos(alpha) from the
//     summary; not when the operating radii fell back to the tip radii (contact ratio 0).
//     Read from files, the lateral displacements carry 0.1 um (7 decimals in metres), and the
//     deflection inherits that rounding; from a run it is exact.
//
// Row 0 of the histories is left out of every figure: the displacement there is the state
// back-extrapolated before the start and the force the start-up value. Every figure is given over
// the whole run and over the last turn of the input shaft, where the start-up has died down; and
// over the steady window (the last whole mesh periods, see steady_window.h) with the flanks'
// contact and the spectra in mesh orders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mesh/derived_model.h"
#include "report/mesh_harmonics.h"
#include "report/result_reader.h"
#include "report/steady_window.h"

namespace kinevar {

// Base radii of the mesh [m], as the solver uses them: reference pitch radius x cos(alpha).
struct BaseRadii {
    double pinion = 0.0;
    double wheel = 0.0;
};

// From the derived model when given, else from the summary; nothing when neither gives them.
std::optional<BaseRadii> meshBaseRadii(const RunResults& results, const DerivedModel* model);

// Mesh deflection along the line of action [m] of every displacement row:
// rb1 theta1 + rb2 theta2 + x_pinion - x_wheel (positive: working flanks pressed together).
std::vector<double> meshDeflection(const RunResults& results, const BaseRadii& radii);

// Figures over one time window of the run.
struct WindowFigures {
    double startTime = 0.0;                      // [s] time of the first row taken
    double endTime = 0.0;                        // [s] time of the last row taken
    double maxForce = 0.0;                       // [N]
    double minForce = 0.0;                       // [N]
    double meanForce = 0.0;                      // [N]
    std::optional<double> dynamicFactor;         // maxForce / static force
    std::optional<double> deflectionPeakToPeak;  // [m]
};

// The steady state over the last whole mesh periods: what the teeth passing do to the contact.
struct SteadyFigures {
    SteadyWindow window;
    WindowFigures figures;                       // force, dynamic factor, peak-to-peak deflection
    double separatedFraction = 0.0;              // steps with the flanks apart (no contact force)
    double backFlankFraction = 0.0;              // steps in contact on the back flanks
    Spectrum forceSpectrum;                      // contact force [N]
    std::optional<Spectrum> deflectionSpectrum;  // mesh deflection, the transmission error [m]
};

struct KeyFigures {
    std::optional<WindowFigures> wholeRun;     // from row 1; none when the run has no step
    std::optional<WindowFigures> lastTurn;     // the last 60 / inputSpeedRpm seconds
    std::optional<double> staticForce;         // [N]
    std::optional<double> inputSpeedRpm;       // [rev/min]
    std::optional<double> meshFrequencyHz;     // z1 x rev/min / 60
    std::optional<double> naturalFrequencyHz;  // sqrt(kMax / meq) / 2 pi
    bool speedFromFiles = false;          // the input speed is the mean pinion speed of the run
    std::optional<SteadyFigures> steady;  // none when the run is too short or too coarse
    std::string noSteadyReason;           // why there is no steady state (French, UTF-8)
    MeshModelKind meshModel = MeshModelKind::Classic;  // the mesh model of the run
};

KeyFigures computeKeyFigures(const RunResults& results, const DerivedModel* model);

}  // namespace kinevar
