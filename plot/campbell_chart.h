// The interference (Campbell) diagram: frequency against input speed, with the mesh orders
// j z1 n / 60 as rays from the origin and each mode as a horizontal band from its frequency at
// single contact to its frequency at double contact. Where a ray crosses a band the mesh
// excites the mode; the crossings at the mean stiffness are marked, the critical ones (modes
// with a real share of their strain energy in the mesh) apart.
#pragma once

#include <QChart>
#include <QString>
#include <vector>

#include "modal/modal_analysis.h"

namespace kinevar {

struct CampbellMode {
    int number = 0;          // as the modal analysis numbers it
    double singleHz = 0.0;   // band bottom: single contact, rho kMax
    double meanHz = 0.0;     // mean mesh stiffness
    double maxHz = 0.0;      // band top: double contact, kMax
    double meshShare = 0.0;  // share of the strain energy in the mesh, at the mean stiffness
    QString nature;          // "torsion engrènement"...
};

struct CampbellCrossing {
    int mode = 0;
    int order = 0;
    double speedRpm = 0.0;  // at the mean stiffness
    double frequencyHz = 0.0;
    bool critical = false;
};

struct CampbellDiagram {
    double pinionTeeth = 0.0;
    int orderCount = kMeshOrderCount;
    std::vector<CampbellMode> modes;  // elastic modes only
    std::vector<CampbellCrossing> crossings;
    double caseSpeedRpm = 0.0;  // drawn as a vertical line when positive
    // The band of each mode, from the lowest to the highest mesh stiffness, as the law names it.
    QString band = QStringLiteral(
        "de simple contact (ρ·kMax, bas de bande) à double contact (kMax, haut de bande)");
};

// The diagram of a case's modal analysis.
CampbellDiagram campbellDiagram(const ModalAnalysis& analysis, const GearPairCase& derivedCase);

// A chart without parent: the caller owns it (a QChartView takes it over).
QChart* makeCampbellChart(const CampbellDiagram& diagram);

}  // namespace kinevar
