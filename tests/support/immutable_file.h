// Marks a file immutable (chattr +i) for as long as the object lives, so that a test can make a
// rename over it fail for real. Needs root (CAP_LINUX_IMMUTABLE) and a file system that has the
// flag (ext4, xfs, btrfs); applied() tells whether it took.
#pragma once

#include <string>

namespace kinevar::testing {

class ImmutableFile {
public:
    explicit ImmutableFile(std::string path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool applied() const { return applied_; }

private:
    std::string path_;
    bool applied_ = false;
};

}  // namespace kinevar::testing
