// Names of the temporary files written next to a target before it is replaced. A temporary name
// is hidden, no longer than the target's own name (so a legal name stays legal: the limit is per
// name, 255 bytes on most file systems), and begins with a part that only this target's
// temporaries share, so that those an interrupted run left behind can be found again.
#pragma once

#include <string>
#include <string_view>

namespace kinevar {

// The temporaries of one target: "." + the target's name cut short + a 2-character mark of the
// whole name + a 5-character random tag.
class TemporaryNamePattern {
public:
    explicit TemporaryNamePattern(std::string_view targetName);

    // A fresh temporary file name (a name, not a path), random from a per-thread generator.
    std::string freshName() const;

    // True when `name` has the shape of this target's temporaries.
    bool matches(std::string_view name) const;

private:
    std::string target_;
    std::string common_;  // what every temporary of the target begins with
};

inline std::string temporaryFileName(std::string_view targetName) {
    return TemporaryNamePattern(targetName).freshName();
}

inline bool isTemporaryFileName(std::string_view name, std::string_view targetName) {
    return TemporaryNamePattern(targetName).matches(name);
}

}  // namespace kinevar
