// The modal analysis of a case: the undamped modes at the three mesh stiffness levels, the
// damped modes at the mean stiffness, their crossings with the mesh orders, and the
// one-degree-of-freedom estimate of the mesh resonance beside them.
#pragma once

#include <vector>

#include "mesh/derived_model.h"
#include "modal/crossings.h"
#include "modal/damped_modes.h"
#include "modal/natural_modes.h"

namespace kinevar {

struct ModalAnalysis {
    double singleContactRatio = 0.0;  // rho (of a law with typed levels)
    double contactRatio = 0.0;        // contactAngle / pitchAngle
    MeshStiffnessLevels stiffness;
    StiffnessLevelNames levelNames;   // the law's names of its three levels
    std::vector<NaturalMode> single;  // undamped, mesh at the lowest level (rho kMax)
    std::vector<NaturalMode> mean;    // undamped, mesh at the mean stiffness
    std::vector<NaturalMode> max;     // undamped, mesh at kMax
    DampedModes damped;               // mesh at the mean stiffness
    std::vector<Crossing> crossings;
    // The pinion and wheel as two inertias on the mean mesh spring, shafts rigid:
    // sqrt(k / meq) / 2 pi, and the speed where the first mesh order meets it.
    double oneDofFrequencyHz = 0.0;
    double oneDofSpeedRpm = 0.0;
    // The same on the double-contact stiffness kMax, as the key figures of a run give it.
    double oneDofMaxFrequencyHz = 0.0;
    // The mesh mode: the elastic mode storing the largest share of its strain energy in the mesh
    // at the mean stiffness (1-based); 0 when there is none.
    int meshMode = 0;

    // False when the masses allowed no solution (a case that validateCase refuses).
    bool solved() const {
        return !single.empty() && !mean.empty() && !max.empty() && damped.solved;
    }
};

// The modes of a derived model at the stiffness levels of its mesh law.
ModalAnalysis analyseModes(const DerivedModel& model);

}  // namespace kinevar
