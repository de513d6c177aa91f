#include "report/run_load_sharing.h"

#include <cmath>

#include "report/key_figures.h"
#include "teeth/contact_path.h"

namespace kinevar {
namespace {

// Rows from 1: row 0 is the state back-extrapolated before the start.
constexpr std::size_t kFirstRow = 1;

}  // namespace

std::optional<RunLoadSharing> runLoadSharing(const RunResults& results, const DerivedModel& model) {
    const auto* law = std::get_if<GeometricLaw>(&model.law());
    if (!law || !law->teeth()) return std::nullopt;
    const teeth::ToothMeshLaw& teeth = *law->teeth();
    const double pitch = teeth.path().pitchAngle;
    const auto slots = static_cast<long long>(teeth.mostPairs());
    if (slots <= 0) return std::nullopt;
    const std::vector<double> deflection =
        meshDeflection(results, BaseRadii{model.rb1(), model.rb2()});
    const std::vector<double>& pinionAngle = results.displacement.values[0];

    RunLoadSharing sharing;
    sharing.shares.assign(std::size_t(slots), {});
    std::vector<double> loads(static_cast<std::size_t>(slots));
    for (std::size_t row = kFirstRow; row < deflection.size(); ++row) {
        const double angle = pinionAngle[row];
        const double phase = law->phase(angle);
        const long long entered = std::llround((angle - phase) / pitch);
        const int inContact = teeth::pairsInContact(teeth.path(), phase);
        double total = 0.0;
        int loaded = 0;
        for (int i = 0; i < inContact; ++i) {
            const double stretch = deflection[row] - teeth.pairGap(phase, i);
            const double load = stretch > 0.0 ? teeth.pairStiffness(phase, i) * stretch : 0.0;
            loads[std::size_t(i)] = load;
            total += load;
            loaded += stretch > 0.0;
        }
        sharing.time.push_back(results.displacement.time[row]);
        sharing.loadedPairs.push_back(loaded);
        for (auto& slot : sharing.shares) slot.push_back(0.0);
        for (int i = 0; i < inContact && total > 0.0; ++i) {
            // Pair i entered i periods before the latest: its slot is (entered - i) mod slots.
            const long long slot = ((entered - i) % slots + slots) % slots;
            sharing.shares[std::size_t(slot)].back() = loads[std::size_t(i)] / total;
        }
    }
    return sharing;
}

}  // namespace kinevar
