#include "modal/mode_names.h"

#include <algorithm>
#include <array>

namespace kinevar {

std::string dofName(int dof) {
    static const std::array<const char*, kDofCount> names = {
        "rotation pignon",  "rotation roue",  "rotation moteur",  "rotation charge",
        "flexion X pignon", "flexion X roue", "flexion Y pignon", "flexion Y roue"};
    return names.at(std::size_t(dof));
}

std::vector<std::pair<int, double>> dominantDofs(const DofShares& kinetic) {
    std::vector<std::pair<int, double>> dofs;
    for (int i = 0; i < kDofCount; ++i) dofs.emplace_back(i, kinetic[i]);
    std::stable_sort(dofs.begin(), dofs.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const auto end = std::find_if(dofs.begin() + 1, dofs.end(), [](const auto& dof) {
        return !(dof.second >= kDominantDofShare);
    });
    dofs.erase(end, dofs.end());
    return dofs;
}

std::string modeNature(const StrainShares& strain, const DofShares& kinetic) {
    const auto site = StrainSite(std::max_element(strain.begin(), strain.end()) - strain.begin());
    switch (site) {
        case StrainSite::Mesh:
            return "torsion engrènement";
        case StrainSite::Shaft1Torsion:
            return "torsion arbre 1 (pignon–moteur)";
        case StrainSite::Shaft2Torsion:
            return "torsion arbre 2 (roue–charge)";
        case StrainSite::Shaft1Bending:
            return dofName(kinetic[kPinionX] >= kinetic[kPinionY] ? kPinionX : kPinionY);
        case StrainSite::Shaft2Bending:
            return dofName(kinetic[kWheelX] >= kinetic[kWheelY] ? kWheelX : kWheelY);
    }
    return {};
}

std::string rigidBodyNature() {
    return "corps rigide (rotation d'ensemble)";
}

}  // namespace kinevar
