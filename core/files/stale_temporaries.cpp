#include "files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>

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
    const fs::path targetPath(target);
    const std::string targetName = targetPath.filename().string();
    const TemporaryNamePattern pattern(targetName);
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : ".";
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name.front() != '.' ||
            (!pattern.matches(name) && !isEarlierTemporaryName(name, targetName)))
            continue;
        const fs::path path = folder / name;
        if (isStale(path) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(entries);
    return removed;
}

}  // namespace kinevar
