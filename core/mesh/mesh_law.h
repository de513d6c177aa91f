// The mesh laws, one closed set: every law is one alternative of MeshLaw, in the order of
// MeshModelKind, and every question asked of "the mesh" is a std::visit that must handle each
// law, so that a law left out fails to compile. A law is built once from the derived case (per run,
// per sweep curve) and handed down; the steppers are templates on it (sim/stepper_for.h).
//
// What a law owns, in its own files: its kind (hence its case-file name and French label,
// model/mesh_model_kind.h), the inputs it reads beyond those of every model and their checks, its
// contact (k, e, region) at its mesh angle or phase and a deflection, its stiffness levels for the
// modes, its static deflection, its description and its line in the summary file, and the data of
// its charts. A phase-based law (the contact a function of the pinion angle's phase and the
// deflection alone) also gives phase(), teethMayPull(), and runs with the phase stepper.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "mesh/classic_law.h"
#include "mesh/geometric_law.h"
#include "mesh/periodic_law.h"

namespace kinevar {

using MeshLaw = std::variant<ClassicLaw, PeriodicLaw, GeometricLaw>;

namespace mesh_law_detail {

template <std::size_t... I>
constexpr bool inKindOrder(std::index_sequence<I...>) {
    return ((std::variant_alternative_t<I, MeshLaw>::kKind == MeshModelKind(I)) && ...);
}

}  // namespace mesh_law_detail

static_assert(std::variant_size_v<MeshLaw> == kMeshModelCount,
              "one law per mesh model of model/mesh_model_kind.h");
static_assert(mesh_law_detail::inKindOrder(std::make_index_sequence<kMeshModelCount>()),
              "the laws in the order of MeshModelKind");

// A law whose contact is a function of the phase of the pinion angle and of the deflection.
template <typename Law>
concept PhaseBasedLaw = requires(const Law& law, double angle) {
    { law.phase(angle) } -> std::same_as<double>;
    { law.contact(angle, angle) } -> std::same_as<MeshContact>;
    { law.teethMayPull() } -> std::same_as<bool>;
};

// The law of a derived case's model.
MeshLaw buildMeshLaw(const GearPairCase& derivedCase);

MeshModelKind meshModelOf(const MeshLaw& law);
bool isPhaseBased(MeshModelKind kind);

// The inputs a model reads beside those every model reads.
std::span<const std::string_view> meshModelInputs(MeshModelKind kind);

// The refusals and warnings of the case's own model about its inputs, on a derived case.
std::vector<LawInputProblem> meshInputProblems(const GearPairCase& derivedCase);

// One French sentence (UTF-8) that states the model and its parameters.
std::string describeMeshLaw(const MeshLaw& law);

MeshStiffnessLevels meshStiffnessLevels(const MeshLaw& law);
StiffnessLevelNames stiffnessLevelNames(const MeshLaw& law);
StiffnessLevelNames stiffnessLevelNames(MeshModelKind kind);
inline double peakStiffness(const MeshLaw& law) {
    return meshStiffnessLevels(law).max;
}

// The deflection at which the working flanks carry `force` at phase (or mesh angle) 0 [m].
double staticDeflection(const MeshLaw& law, double force);

// (k, e, region) at the law's own angle (the phase, or the classic mesh angle) and a deflection.
MeshContact contactAt(const MeshLaw& law, double angle, double deflection);

// The names and units of a model's line in the summary file (none: no line), and its values.
std::span<const SummaryField> meshSummaryFields(MeshModelKind kind);
std::vector<double> meshSummaryValues(const MeshLaw& law);

// The charts' data, sampled at `samples` points each; the clearance function reaches a few static
// deflections under `staticForce` [N] on the working flanks.
MeshLawChart meshLawChart(const MeshLaw& law, double staticForce, int samples);

}  // namespace kinevar
