// Speed of the tooth-geometry mesh model: the tables built once per case, one evaluation of the
// force law as a time step makes it (beside the periodic model's), and the static transmission
// error of one torque.
#include <benchmark/benchmark.h>

#include "mesh/periodic_mesh.h"
#include "mesh/tooth_pair_from_case.h"
#include "model/derive_parameters.h"
#include "teeth/tooth_mesh_law.h"
#include "teeth/transmission_error.h"

namespace kinevar {
namespace {

using teeth::ToothMeshLaw;
using teeth::ToothPairInputs;

GearPairCase derivedCase() {
    GearPairCase c;
    deriveParameters(c);
    return c;
}

// The default case's teeth, with tip relief of `reliefUm` [µm] on both gears.
ToothPairInputs defaultTeeth(double reliefUm = 0.0) {
    GearPairCase c = derivedCase();
    c.pinionTipReliefUm = c.wheelTipReliefUm = reliefUm;
    return toothPairInputs(c);
}

// Everything a case needs before its first step: path, pair stiffness table, reliefs.
void BM_ToothMeshTables(benchmark::State& state) {
    const ToothPairInputs pair = defaultTeeth();
    const int cellsPerPitch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ToothMeshLaw law(pair, 0.0, cellsPerPitch);
        benchmark::DoNotOptimize(law.table().values().data());
    }
    state.SetLabel(std::to_string(cellsPerPitch) + " cells per base pitch");
}
BENCHMARK(BM_ToothMeshTables)->Arg(96)->Arg(192)->Arg(384)->Unit(benchmark::kMillisecond);

// Phases and deflections as a run meets them: the phase advances by a fraction of a pitch per
// step and the deflection wanders around its static value.
constexpr int kEvaluations = 4096;

template <typename Law>
void evaluateLaw(benchmark::State& state, double pitchAngle, const Law& law) {
    double sum = 0.0;
    for (auto _ : state) {
        for (int s = 0; s < kEvaluations; ++s) {
            const double phase = pitchAngle * ((s * 37) % 1000) * 1e-3;
            const double deflection = 5e-6 + 4e-6 * ((s * 13) % 7 - 3) / 3.0;
            const auto contact = law(phase, deflection);
            sum += contact.stiffness * (deflection + contact.offset);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void BM_ToothMeshContact(benchmark::State& state) {
    const ToothMeshLaw law(defaultTeeth(static_cast<double>(state.range(0))), 0.7e-3);
    evaluateLaw(state, law.path().pitchAngle,
                [&](double phase, double deflection) { return law.contact(phase, deflection); });
    state.SetLabel(state.range(0) == 0 ? "no relief" : "relief");
}
BENCHMARK(BM_ToothMeshContact)->Arg(0)->Arg(7);

// The periodic model's law for the same case, for comparison.
void BM_PeriodicMeshContact(benchmark::State& state) {
    const GearPairCase c = derivedCase();
    PeriodicMesh mesh{c.pitchAngle, c.contactAngle, c.kMax, 0.5, 0.0, 0.7e-3};
    evaluateLaw(state, mesh.pitchAngle, [&](double phase, double deflection) {
        return meshContact(mesh, phase, deflection);
    });
}
BENCHMARK(BM_PeriodicMeshContact);

// The static transmission error of one torque over 2048 phases, with its statistics.
void BM_TransmissionError(benchmark::State& state) {
    const ToothMeshLaw law(defaultTeeth(7.0), 0.0);
    const double load = teeth::normalLoad(law.path(), 100.0);
    for (auto _ : state) benchmark::DoNotOptimize(teeth::transmissionError(law, load).peakToPeak);
}
BENCHMARK(BM_TransmissionError)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinevar
