// The material groups of ISO 6336-1 that set the running-in allowances of the dynamic factor
// (8.3.6.2): the name a case file gives each (the input `isoMaterial`) and its French name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kinevar {

enum class IsoMaterialGroup : std::int32_t {
    SurfaceHardened = 0,  // Eh, IF, NT, NV: case-, induction- or flame-hardened, nitrided
    Steel = 1,            // St, V, cast steels, pearlitic or bainitic GGG, pearlitic GTS
    GreyIron = 2,         // GG, ferritic GGG
};

inline constexpr std::size_t kIsoMaterialCount = 3;

// Case-file names, in the order of IsoMaterialGroup.
inline constexpr std::array<std::string_view, kIsoMaterialCount> kIsoMaterialKeys = {
    "case-hardened", "through-hardened", "grey-iron"};

// French names (UTF-8), in the same order.
inline constexpr std::array<std::string_view, kIsoMaterialCount> kIsoMaterialLabels = {
    "acier cémenté, trempé superficiellement ou nitruré (Eh, IF, NT, NV)",
    "acier de construction ou traité, fonte GGG perlitique ou bainitique (St, V)",
    "fonte grise ou GGG ferritique (GG)"};

}  // namespace kinevar
