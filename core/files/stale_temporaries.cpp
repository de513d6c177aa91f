#include "files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "files/temporary_name.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;

// A regular file (not followed through a link) that no writer holds.
bool isStale(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    const bool stale = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && lockTemporary(fd);
    ::close(fd);  // releases the lock just taken
    return stale;
}

// ".NAME.XXXXXXXXXXXXXXXX.tmp": the temporaries of earlier versions, which interrupted runs may
// have left behind too.
bool isEarlierTemporaryName(std::string_view name, std::string_view target) {
    constexpr std::size_t kHexDigits = 16;
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() != 1 + target.size() + 1 + kHexDigits + kEnd.size() || !name.starts_with(".") ||
        name.substr(1, target.size()) != target || name[1 + target.size()] != '.' ||
        !name.ends_with(kEnd))
        return false;
    for (char ch : name.substr(2 + target.size(), kHexDigits))
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

}  // namespace

bool lockTemporary(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return false;
    return true;
}

int removeStaleTemporaries(const std::string& target) {
    return removeStaleTemporaries(std::span(&target, 1));
}

int removeStaleTemporaries(std::span<const std::string> targets) {
    struct Target {
        std::string name;
        TemporaryNamePattern pattern;
    };
    // The targets by folder, in the order first given.
    std::vector<std::pair<fs::path, std::vector<Target>>> folders;
    for (const std::string& target : targets) {
        const fs::path targetPath(target);
        const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : ".";
        std::string name = targetPath.filename().string();
        auto same = std::find_if(folders.begin(), folders.end(),
                                 [&folder](const auto& entry) { return entry.first == folder; });
        if (same == folders.end()) same = folders.insert(folders.end(), {folder, {}});
        TemporaryNamePattern pattern(name);
        same->second.push_back({std::move(name), std::move(pattern)});
    }
    int removed = 0;
    for (const auto& [folder, inFolder] : folders) {
        DIR* entries = ::opendir(folder.c_str());
        if (!entries) continue;
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view name = entry->d_name;
            if (name.front() != '.') continue;
            const bool temporary =
                std::any_of(inFolder.begin(), inFolder.end(), [name](const Target& target) {
                    return target.pattern.matches(name) ||
                           isEarlierTemporaryName(name, target.name);
                });
            if (!temporary) continue;
            const fs::path path = folder / name;
            if (isStale(path) && ::unlink(path.c_str()) == 0) ++removed;
        }
        ::closedir(entries);
    }
    return removed;
}

}  // namespace kinevar
