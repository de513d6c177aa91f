#include "mesh/mesh_law.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kinevar {
namespace {

template <std::size_t I>
using LawAt = std::variant_alternative_t<I, MeshLaw>;

// What each model says of itself without being built, in the order of MeshModelKind.
struct LawTraits {
    bool phaseBased;
    std::span<const std::string_view> inputs;
    std::span<const SummaryField> summaryFields;
    void (*checkInputs)(const GearPairCase&, std::vector<LawInputProblem>&);
    MeshLaw (*build)(const GearPairCase&);
};

template <std::size_t... I>
constexpr std::array<LawTraits, sizeof...(I)> lawTraits(std::index_sequence<I...>) {
    return {{{PhaseBasedLaw<LawAt<I>>, LawAt<I>::kInputs, LawAt<I>::kSummaryFields,
              &LawAt<I>::checkInputs,
              [](const GearPairCase& c) { return MeshLaw(std::in_place_index<I>, c); }}...}};
}

constexpr std::array<LawTraits, kMeshModelCount> kTraits =
    lawTraits(std::make_index_sequence<kMeshModelCount>());

const LawTraits& traitsOf(MeshModelKind kind) {
    return kTraits[std::size_t(kind)];
}

}  // namespace

MeshLaw buildMeshLaw(const GearPairCase& derivedCase) {
    return traitsOf(derivedCase.meshModel).build(derivedCase);
}

MeshModelKind meshModelOf(const MeshLaw& law) {
    return MeshModelKind(law.index());
}

bool isPhaseBased(MeshModelKind kind) {
    return traitsOf(kind).phaseBased;
}

std::span<const std::string_view> meshModelInputs(MeshModelKind kind) {
    return traitsOf(kind).inputs;
}

std::vector<LawInputProblem> meshInputProblems(const GearPairCase& derivedCase) {
    std::vector<LawInputProblem> problems;
    traitsOf(derivedCase.meshModel).checkInputs(derivedCase, problems);
    return problems;
}

std::string describeMeshLaw(const MeshLaw& law) {
    return std::visit([](const auto& l) { return l.description(); }, law);
}

MeshStiffnessLevels meshStiffnessLevels(const MeshLaw& law) {
    return std::visit([](const auto& l) { return l.stiffnessLevels(); }, law);
}

StiffnessLevelNames stiffnessLevelNames(const MeshLaw& law) {
    return std::visit([](const auto& l) { return l.kLevelNames; }, law);
}

namespace {

template <std::size_t... I>
constexpr std::array<StiffnessLevelNames, kMeshModelCount> levelNamesByKind(
    std::index_sequence<I...>) {
    return {std::variant_alternative_t<I, MeshLaw>::kLevelNames...};
}

}  // namespace

StiffnessLevelNames stiffnessLevelNames(MeshModelKind kind) {
    static constexpr auto kNames = levelNamesByKind(std::make_index_sequence<kMeshModelCount>());
    return kNames[std::size_t(kind)];
}

double staticDeflection(const MeshLaw& law, double force) {
    return std::visit([force](const auto& l) { return l.staticDeflection(0.0, force); }, law);
}

MeshContact contactAt(const MeshLaw& law, double angle, double deflection) {
    return std::visit([=](const auto& l) { return l.contact(angle, deflection); }, law);
}

std::span<const SummaryField> meshSummaryFields(MeshModelKind kind) {
    return traitsOf(kind).summaryFields;
}

std::vector<double> meshSummaryValues(const MeshLaw& law) {
    return std::visit(
        [](const auto& l) {
            const auto values = l.summaryValues();
            return std::vector<double>(values.begin(), values.end());
        },
        law);
}

MeshLawChart meshLawChart(const MeshLaw& law, double staticForce, int samples) {
    return std::visit(
        [&](const auto& l) {
            MeshLawChart chart = l.chartShape();
            const int last = std::max(samples - 1, 1);
            for (int i = 0; i < samples; ++i) {
                const double rotation = chart.rotationEnd * i / last;
                const double angle = l.chartAngle(rotation);
                chart.rotation.push_back(rotation);
                chart.meshAngle.push_back(angle);
                chart.stiffness.push_back(l.workingStiffness(angle));
            }
            // From well inside the back flanks to a few static deflections on the working ones.
            const double play = chart.backFlankStart;
            const double peak = l.stiffnessLevels().max;
            double deflection = peak > 0.0 ? staticForce / peak : 0.0;
            if (!std::isfinite(deflection)) deflection = 0.0;
            double reach = std::fmax(0.5 * std::fabs(play), 3.0 * std::fabs(deflection));
            if (!(reach > 0.0) || !std::isfinite(reach)) reach = 1e-5;
            const double from = -std::fmax(play, 0.0) - reach, to = reach;
            for (int i = 0; i < samples; ++i) {
                const double d = from + (to - from) * i / last;
                chart.deflection.push_back(d);
                chart.clearance.push_back(l.clearance(d));
            }
            return chart;
        },
        law);
}

}  // namespace kinevar
