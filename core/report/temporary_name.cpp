#include "report/temporary_name.h"

#include <cstdint>
#include <random>

namespace kinevar {
namespace {

constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kMarkLength = 2;
constexpr std::size_t kRandomLength = 5;

// The part every temporary of this target begins with: a dot, as much of the target's name as
// leaves room for the mark and the random tag (never cutting a UTF-8 character in two), and a
// mark computed from the whole name, which tells apart targets whose names begin alike.
std::string commonPart(std::string_view target) {
    const std::size_t tail = 1 + kMarkLength + kRandomLength;
    std::size_t keep = target.size() > tail ? target.size() - tail : 0;
    while (keep > 0 && (static_cast<unsigned char>(target[keep]) & 0xC0) == 0x80) --keep;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char ch : target) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    std::string part = "." + std::string(target.substr(0, keep));
    part += kAlphabet[hash % kAlphabet.size()];
    part += kAlphabet[hash / kAlphabet.size() % kAlphabet.size()];
    return part;
}

}  // namespace

std::string temporaryFileName(std::string_view target) {
    thread_local std::mt19937_64 generator(std::random_device{}());
    const std::string common = commonPart(target);
    std::string name;
    do {
        name = common;
        std::uint64_t bits = generator();
        for (std::size_t i = 0; i < kRandomLength; ++i) {
            name += kAlphabet[bits % kAlphabet.size()];
            bits /= kAlphabet.size();
        }
    } while (name == target);
    return name;
}

bool isTemporaryFileName(std::string_view name, std::string_view target) {
    const std::string common = commonPart(target);
    if (name == target || name.size() != common.size() + kRandomLength || !name.starts_with(common))
        return false;
    for (char ch : name.substr(common.size()))
        if (kAlphabet.find(ch) == std::string_view::npos) return false;
    return true;
}

}  // namespace kinevar
