// The mesh models a case can choose, by the index of their law in mesh/mesh_law.h: the name a
// case file gives each (the input `meshModel`) and its French name. The laws themselves, and
// everything a model computes, are in mesh/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kinevar {

enum class MeshModelKind : std::int32_t { Classic = 0, Periodic = 1, Geometric = 2 };

inline constexpr std::size_t kMeshModelCount = 3;

// Case-file names, in the order of MeshModelKind.
inline constexpr std::array<std::string_view, kMeshModelCount> kMeshModelKeys = {
    "classic", "periodic", "geometric"};

// French names (UTF-8), in the same order.
inline constexpr std::array<std::string_view, kMeshModelCount> kMeshModelLabels = {
    "classique", "périodique", "géométrique"};

constexpr std::string_view meshModelKey(MeshModelKind kind) {
    return kMeshModelKeys[std::size_t(kind)];
}

constexpr std::string_view meshModelLabel(MeshModelKind kind) {
    return kMeshModelLabels[std::size_t(kind)];
}

// The model a case file names, or none.
constexpr std::optional<MeshModelKind> meshModelOfKey(std::string_view key) {
    for (std::size_t kind = 0; kind < kMeshModelCount; ++kind)
        if (kMeshModelKeys[kind] == key) return MeshModelKind(kind);
    return std::nullopt;
}

}  // namespace kinevar
