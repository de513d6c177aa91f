// Names of the temporary files written next to a target before it is replaced. A temporary name
// is hidden, no longer than the target's own name (so a legal name stays legal: the limit is per
// name, 255 bytes on most file systems), and begins with a part that only this target's
// temporaries share, so that those an interrupted run left behind can be found again.
#pragma once

#include <string>
#include <string_view>

namespace kinevar {

// A fresh temporary file name (a name, not a path) for the target's file name: "." + the
// target's name cut short + a 2-character mark of the whole name + a 5-character random tag.
std::string temporaryFileName(std::string_view targetName);

// True when `name` has the shape of the temporaries of `targetName`.
bool isTemporaryFileName(std::string_view name, std::string_view targetName);

}  // namespace kinevar
