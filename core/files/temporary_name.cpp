#include "files/temporary_name.h"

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

TemporaryNamePattern::TemporaryNamePattern(std::string_view targetName)
    : target_(targetName), common_(commonPart(targetName)) {}

std::string TemporaryNamePattern::freshName() const {
    thread_local std::mt19937_64 generator(std::random_device{}());
    std::string name;
    do {
        name = common_;
        std::uint64_t bits = generator();
        for (std::size_t i = 0; i < kRandomLength; ++i) {
            name += kAlphabet[bits % kAlphabet.size()];
            bits /= kAlphabet.size();
        }
    } while (name == target_);
    return name;
}

bool TemporaryNamePattern::matches(std::string_view name) const {
    if (name.size() != common_.size() + kRandomLength || !name.starts_with(common_) ||
        name == target_)
        return false;
    for (char ch : name.substr(common_.size()))
        if (kAlphabet.find(ch) == std::string_view::npos) return false;
    return true;
}

}  // namespace kinevar
