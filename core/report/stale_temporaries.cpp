#include "report/stale_temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "report/temporary_name.h"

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

}  // namespace

bool lockTemporary(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return false;
    return true;
}

int removeStaleTemporaries(const std::string& target) {
    const fs::path targetPath(target);
    const std::string targetName = targetPath.filename().string();
    fs::path folder = targetPath.parent_path();
    if (folder.empty()) folder = ".";
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        if (!isTemporaryFileName(path.filename().string(), targetName) || !isStale(path)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace kinevar
