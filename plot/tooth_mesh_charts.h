// The quasi-static mesh of the tooth-geometry model drawn from its report (report/mesh_report.h):
// the mesh stiffness with each tooth pair's share of it, the static transmission error, the load
// sharing between the pairs, and the map of the transmission error against the torque that shows
// which tip relief suits which load.
//
// Time runs as the pinion's rotation in mesh periods (θ1 / p, two periods drawn), so that meshes
// with different tooth counts line up period for period. A tooth pair is followed from the phase
// it enters (ξ_A) to the phase it leaves (ξ_E): one curve per pair. The charts hold no file or
// command-line concern; a dialog can show them and rebuild them as its inputs change.
#pragma once

#include <QString>
#include <vector>

#include "plot/curve_chart.h"
#include "report/mesh_report.h"

namespace kinevar {

// One mesh of a family, named by the value of the input that tells it from the others ("" when
// it is alone). The report must outlive the call, not the chart.
struct NamedMeshReport {
    QString name;
    const MeshReport* report = nullptr;
};

// The torque a family is compared at: the one nearest 100 % of the case's motor torque (the first
// such when two are as near). Index into MeshReport::torques; -1 when there is none.
int referenceTorqueIndex(const MeshReport& report);

// Unloaded mesh stiffness k_m over two mesh periods and each pair's stiffness k_pair along its
// path, per unit of width [N/(mm·µm)], with ISO 6336-1's c′ and c_γα as levels. A family draws
// one k_m per mesh (the pairs' curves of the first only).
CurveChart* meshStiffnessChart(const std::vector<NamedMeshReport>& meshes);

// Static transmission error δ_s over two mesh periods [µm along the line of action]: one curve per
// torque of a single mesh, or one curve per mesh of a family at its reference torque.
CurveChart* transmissionErrorChart(const std::vector<NamedMeshReport>& meshes);

// Each pair's share of the static load over two mesh periods [–]: per torque of a single mesh (one
// set of curves when it has no relief: the shares are then the same at every load), or per mesh
// of a family at its reference torque.
CurveChart* loadSharingChart(const std::vector<NamedMeshReport>& meshes);

// Peak-to-peak static transmission error against the torque [µm against N·m], one curve per mesh,
// from no load to the largest torque of the reports; it passes exactly through the values the
// reports give at their own torques.
CurveChart* reliefMapChart(const std::vector<NamedMeshReport>& meshes);

}  // namespace kinevar
