// The dynamic factor K_v of ISO 6336-1:2019 method B for one spur pair, with every intermediate
// value, for printing beside the simulated one. The two are not the same quantity (docs/iso-kv.md):
// the standard's K_v is a mean measured factor driven mostly by allowable pitch and profile
// deviations, which a simulation without errors does not have; the deviation-free variant here
// keeps only the mesh-stiffness excitation, like such a simulation.
//
// The computation assumes inputs that checkIsoInputs accepts; others give non-finite values.
#pragma once

#include <optional>
#include <vector>

#include "iso/iso_inputs.h"
#include "iso/iso_remarks.h"
#include "iso/iso_speed_ranges.h"

namespace kinevar {

struct IsoGearDiameters {  // [mm]
    double reference = 0.0;
    double base = 0.0;
    double tip = 0.0;
    double root = 0.0;
    double mean = 0.0;  // (tip + root) / 2, the body the reduced mass takes
};

// What changes with the pinion speed.
struct IsoKvAtSpeed {
    double speedRpm = 0.0;
    double pitchLineSpeedMs = 0.0;  // v at the reference circle
    double speedParameterMs = 0.0;  // x = (v·z1/100)·√(u²/(1 + u²))
    double resonanceRatio = 0.0;    // N = n1 / n_E1
    IsoSpeedRange range = IsoSpeedRange::Subcritical;
    double pitchAllowanceUm = 0.0;    // y_p, running-in allowance of the base pitch deviation
    double profileAllowanceUm = 0.0;  // y_f
    double effectivePitchDeviationUm = 0.0;    // f_pb,eff = f_pb − y_p
    double effectiveProfileDeviationUm = 0.0;  // f_fα,eff = f_fα − y_f
    IsoExcitation excitation;                  // B_p, B_f, B_k
    double subcriticalSlope = 0.0;             // K of eq. 13
    double mainResonanceFactor = 0.0;          // eq. 20
    double supercriticalFactor = 0.0;          // eq. 21
    double kvRaw = 0.0;                        // the formula value of N's range
    double kvLimited = 0.0;                    // floor 1; cap 2 outside the main resonance
    double kvDeviationFreeRaw = 0.0;           // with f_pb,eff = f_fα,eff = 0
    double kvDeviationFreeLimited = 0.0;
    // Method C where the standard prefers it (x < 3 m/s) and Table 11 is known for the class.
    std::optional<double> kvMethodCRaw;
    std::optional<double> kvMethodCLimited;
};

struct IsoDynamicFactor {
    // Geometry
    IsoGearDiameters pinion;
    IsoGearDiameters wheel;
    double gearRatio = 0.0;  // u = z2 / z1

    // Load
    double tangentialLoadN = 0.0;  // F_t at the reference circle
    double lineLoadNmm = 0.0;      // w = F_t·K_A·K_γ / b, K_γ = 1

    // Stiffness [N/(mm·µm)]
    double flexibility = 0.0;                 // q′ [mm·µm/N]
    double theoreticalSingleStiffness = 0.0;  // c′_th
    double correctionCM = 0.8;
    double correctionCR = 1.0;               // solid discs
    double basicRackFactor = 0.0;            // C_B
    double singleStiffnessAtFullLoad = 0.0;  // c′ for w ≥ 100 N/mm
    double lowLoadFactor = 1.0;              // (w/100)^0.25 below 100 N/mm
    double singleStiffness = 0.0;            // c′
    double meshStiffness = 0.0;              // c_γα

    // Mass and resonance
    double reducedMass = 0.0;              // m_red by eq. 30 [kg/mm]
    double reducedMassOwnDiameters = 0.0;  // by eq. 7 with each gear's d_m [kg/mm]
    double resonanceSpeedRpm = 0.0;        // n_E1
    double meshStiffnessNPerM = 0.0;       // c_γα·b in SI
    double reducedMassKg = 0.0;            // m_red·b
    double resonanceFrequencyHz = 0.0;     // z1·n_E1/60, the mesh frequency at resonance
    double resonanceLowerRatio = 0.0;      // N_S
    double subcriticalEndRpm = 0.0;        // N_S·n_E1
    double mainResonanceEndRpm = 0.0;      // 1.15·n_E1
    double supercriticalStartRpm = 0.0;    // 1.5·n_E1

    // Tolerances of the larger gear, ISO 1328-1:2013 [µm]
    double pitchToleranceUnrounded = 0.0;    // single pitch f_pT from the class formula
    double pitchTolerance = 0.0;             // f_pT rounded as published, the value used
    double profileToleranceUnrounded = 0.0;  // profile form f_fαT from the class formula
    double profileTolerance = 0.0;           // f_fαT rounded as published, the value used
    double basePitchDeviation = 0.0;         // f_pb = f_pT·cos α

    // Stiffness-variation term
    double runningInTipReliefUm = 0.0;  // C_ay, the relief of unmodified profiles
    double pinionTipReliefUm = 0.0;     // the C_a used: designed, or else C_ay
    double wheelTipReliefUm = 0.0;
    bool bkFromRelief = false;  // false for classes 6 to 11, where B_k = 1 (Table 8, footnote 4)
    double bk = 1.0;
    double bkDeviationFree = 1.0;  // from designed relief alone, whatever the class

    IsoDynamicCoefficients coefficients;

    IsoKvAtSpeed operating;          // at the inputs' pinion speed
    std::vector<IsoRemark> remarks;  // the standard's remarks that apply there
};

IsoDynamicFactor computeIsoDynamicFactor(const IsoInputs& inputs);

// The speed-dependent values at one pinion speed, from the speed-independent ones of `fixed`
// (computed from the same inputs).
IsoKvAtSpeed isoKvAtSpeed(const IsoInputs& inputs, const IsoDynamicFactor& fixed, double speedRpm);

// The curve over a speed sweep, for the overlay on the simulated K_v.
std::vector<IsoKvAtSpeed> isoKvCurve(const IsoInputs& inputs, const std::vector<double>& speedsRpm);

}  // namespace kinevar
