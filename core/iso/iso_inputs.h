// What the ISO 6336-1 method B dynamic factor of one spur pair needs, in the standard's own units
// (mm, N·m, 1/min, N/mm², µm) except the densities, which stay in kg/m³ as the case gives them.
// "Pinion" is the driving gear, as everywhere in Kinevar; where the standard means the smaller
// gear (its gear 1), the computation takes the smaller one itself.
#pragma once

#include <optional>

#include "model/iso_material.h"

namespace kinevar {

// The rating choices that the gear geometry does not give, with the usual defaults.
struct IsoRating {
    int accuracyClass = 6;  // ISO 1328-1:2013 flank tolerance class, 1 (finest) to 11
    IsoMaterialGroup materialGroup = IsoMaterialGroup::SurfaceHardened;
    double sigmaHlim = 1500.0;       // allowable contact stress σ_Hlim [N/mm²], both gears
    double applicationFactor = 1.0;  // K_A
    // Designed tip relief C_a per gear [µm]. None means an unmodified profile, for which the
    // standard takes the relief that running-in wears, C_ay.
    std::optional<double> pinionTipReliefUm;
    std::optional<double> wheelTipReliefUm;
    double pinionRootReliefUm = 0.0;  // designed root relief C_f [µm]
    double wheelRootReliefUm = 0.0;
};

struct IsoInputs {
    int pinionTeeth = 35;  // z
    int wheelTeeth = 40;
    double moduleMm = 4.0;
    double pressureAngleDeg = 20.0;  // α0, also the basic rack's α_P
    double faceWidthMm = 30.0;       // common face width b
    double pinionTipDiameterMm = 148.0;
    double wheelTipDiameterMm = 168.0;
    double pinionRootDiameterMm = 130.0;
    double wheelRootDiameterMm = 150.0;
    double pinionRimInnerDiameterMm = 0.0;  // d_i of a rim gear; 0 for a solid disc
    double wheelRimInnerDiameterMm = 0.0;
    double pinionProfileShift = 0.0;  // x, for the single stiffness fit
    double wheelProfileShift = 0.0;
    double rackDedendumCoef = 1.25;  // h_fP / m of the basic rack (ISO 53 profile A)
    double pinionDensity = 7800.0;   // [kg/m³]
    double wheelDensity = 7800.0;
    double contactRatio = 1.4584;  // transverse contact ratio ε_α (= ε_γ for spur gears)
    double pinionTorqueNm = 100.0;
    double pinionSpeedRpm = 2000.0;
    IsoRating rating;
};

}  // namespace kinevar
