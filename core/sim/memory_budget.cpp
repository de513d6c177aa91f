#include "sim/memory_budget.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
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

// The whole file, read with plain system calls: this runs before every run, and the files of
// /proc are small but report no size. Empty when the file cannot be read.
std::string readWhole(const fs::path& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(block, std::size_t(got));
    }
    ::close(fd);
    return text;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The first line's number; none for an empty file or a word such as "max".
std::optional<std::uint64_t> readNumber(const fs::path& path) {
    const std::string text = readWhole(path);
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.empty()) return std::nullopt;
    return parseNumber(lines.front());
}

// True when a comma-separated list ("rw,memory", "cpu,memory") names the memory controller.
bool namesMemory(std::string_view list) {
    return ("," + std::string(list) + ",").find(",memory,") != std::string::npos;
}

// The next word of a line of space-separated fields; empty at the end.
std::string_view nextField(std::string_view& line) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

// MemAvailable in bytes ("MemAvailable:   20160624 kB").
std::optional<std::uint64_t> memAvailable(const fs::path& meminfo) {
    constexpr std::string_view kKey = "MemAvailable:";
    const std::string text = readWhole(meminfo);
    for (const std::string_view line : linesOf(text)) {
        if (!line.starts_with(kKey)) continue;
        std::string_view rest = line.substr(kKey.size());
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

// The cgroup2 mount, or the cgroup v1 mount of the memory controller, from the text of
// mountinfo: "ID PARENT DEVICE ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS".
std::optional<Mount> findMount(std::string_view mountinfo, bool unified) {
    for (std::string_view fields : linesOf(mountinfo)) {
        for (int skipped = 0; skipped < 3; ++skipped) nextField(fields);
        const std::string_view root = nextField(fields);
        const std::string_view point = nextField(fields);
        for (std::string_view word = nextField(fields); !word.empty() && word != "-";
             word = nextField(fields)) {
        }
        const std::string_view type = nextField(fields);
        nextField(fields);  // the source
        const std::string_view options = nextField(fields);
        if (unified && type == "cgroup2") return Mount{fs::path(point), std::string(root)};
        if (!unified && type == "cgroup" && namesMemory(options))
            return Mount{fs::path(point), std::string(root)};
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
    const std::string groups = readWhole(proc / "self" / "cgroup");
    std::optional<std::string> mountinfo;  // read once, for the first group that needs it
    for (const std::string_view line : linesOf(groups)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        const bool unified = line.substr(0, first) == "0" && controllers.empty();
        if (!unified && !namesMemory(controllers)) continue;
        if (!mountinfo) mountinfo = readWhole(proc / "self" / "mountinfo");
        if (const auto mount = findMount(*mountinfo, unified))
            tightenByGroup(budget, *mount, path, unified);
    }
    return budget;
}

MemoryBudget availableMemory() {
    return availableMemoryFrom("/proc");
}

}  // namespace kinevar
