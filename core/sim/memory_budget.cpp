#include "sim/memory_budget.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace kinevar {
namespace {

namespace fs = std::filesystem;

// cgroup v1 writes a huge number (2^63 rounded to pages) when no limit is set.
constexpr std::uint64_t kNoLimitAbove = std::uint64_t{1} << 62;

std::optional<std::uint64_t> parseNumber(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> readNumber(const fs::path& path) {
    std::ifstream in(path);
    std::string text;
    if (!in || !std::getline(in, text)) return std::nullopt;
    return parseNumber(text);
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// MemAvailable in bytes ("MemAvailable:   20160624 kB").
std::optional<std::uint64_t> memAvailable(const fs::path& meminfo) {
    constexpr std::string_view kKey = "MemAvailable:";
    for (const std::string& line : readLines(meminfo)) {
        if (!line.starts_with(kKey)) continue;
        std::string_view rest = std::string_view(line).substr(kKey.size());
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (!rest.ends_with(" kB")) return std::nullopt;
        rest.remove_suffix(3);
        const auto kib = parseNumber(rest);
        if (!kib) return std::nullopt;
        return *kib * 1024;
    }
    return std::nullopt;
}

struct Mount {
    fs::path point;    // where the hierarchy is mounted
    std::string root;  // the hierarchy's folder seen at that mount point
};

// The cgroup2 mount, or the cgroup v1 mount of the memory controller, from mountinfo.
std::optional<Mount> findMount(const fs::path& mountinfo, bool unified) {
    for (const std::string& line : readLines(mountinfo)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, word;
        fields >> id >> parent >> device >> root >> point;
        while (fields >> word && word != "-") {
        }
        std::string type, source, options;
        fields >> type >> source >> options;
        if (unified && type == "cgroup2") return Mount{point, root};
        if (!unified && type == "cgroup" &&
            ("," + options + ",").find(",memory,") != std::string::npos)
            return Mount{point, root};
    }
    return std::nullopt;
}

// The folder of this process's group under the mount; the mount point itself when the path
// given by /proc/self/cgroup is not visible there (a container's own namespace).
fs::path groupFolder(const Mount& mount, std::string path) {
    if (mount.root != "/" && path.starts_with(mount.root)) path = path.substr(mount.root.size());
    const fs::path folder = mount.point / fs::path(path).relative_path();
    std::error_code error;
    return fs::is_directory(folder, error) ? folder : mount.point;
}

// The tightest "limit minus usage" from the group up to the mount point.
void tightenByGroup(MemoryBudget& budget, const Mount& mount, const std::string& path,
                    bool unified) {
    const char* limitFile = unified ? "memory.max" : "memory.limit_in_bytes";
    const char* usageFile = unified ? "memory.current" : "memory.usage_in_bytes";
    for (fs::path folder = groupFolder(mount, path);; folder = folder.parent_path()) {
        const auto limit = readNumber(folder / limitFile);  // "max" reads as no number
        const auto usage = readNumber(folder / usageFile);
        if (limit && *limit < kNoLimitAbove && usage) {
            const std::uint64_t left = *limit > *usage ? *limit - *usage : 0;
            if (budget.bytes == 0 || left < budget.bytes) {
                budget.bytes = left == 0 ? 1 : left;  // 0 would mean "unknown"
                budget.source = "limite du groupe de contrôle « " + (folder / limitFile).string() +
                                " » moins son usage";
            }
        }
        if (folder == mount.point || folder == folder.parent_path()) break;
    }
}

}  // namespace

MemoryBudget availableMemoryFrom(const std::string& procFolder) {
    const fs::path proc(procFolder);
    MemoryBudget budget;
    if (const auto available = memAvailable(proc / "meminfo")) {
        budget.bytes = *available;
        budget.source = "MemAvailable de " + (proc / "meminfo").string();
    }
    // "0::/path" for cgroup v2, "N:memory:/path" (among other controllers) for v1.
    for (const std::string& line : readLines(proc / "self" / "cgroup")) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        const bool unified = line.substr(0, first) == "0" && controllers.empty();
        if (!unified && ("," + controllers + ",").find(",memory,") == std::string::npos) continue;
        if (const auto mount = findMount(proc / "self" / "mountinfo", unified))
            tightenByGroup(budget, *mount, path, unified);
    }
    return budget;
}

MemoryBudget availableMemory() {
    return availableMemoryFrom("/proc");
}

}  // namespace kinevar
