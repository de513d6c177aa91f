// Puts a finished temporary file in the place of its target in a way that can be undone until it
// is committed: the older file is kept under a hidden name meanwhile. Where the file system can,
// the two files are exchanged in one step (the older file then sits under the temporary's name);
// elsewhere the older file is first moved aside under a fresh temporary name of the same target.
#pragma once

#include <string>

namespace kinevar {

enum class RenameMethod {
    Exchange,   // one atomic exchange; moves aside where the file system cannot exchange
    MoveAside,  // two renames, the target missing for a moment in between
};

struct FileSwap {
    // None: the target as it was. Stranded: moving aside failed halfway, the target is missing
    // and the older file waits under `older`.
    enum class Kind { None, Created, Exchanged, MovedAside, Stranded };
    std::string temporary;  // the finished new file
    std::string target;
    Kind kind = Kind::None;    // what swapIn did
    std::string older;         // where the older file waits (Exchanged, MovedAside, Stranded)
    long long olderBytes = 0;  // its size
};

// Puts the temporary at the target. Returns 0, or the errno of the failure, in which case
// nothing has changed (unless the kind is Stranded). A folder in the target's place is refused
// (EISDIR), never moved.
int swapIn(FileSwap& swap, RenameMethod method);

// Undoes swapIn: the older file back at the target (or no file, if there was none); the new file
// back under its temporary name where it can be. Returns 0 or the errno of the failure.
int swapBack(FileSwap& swap);

// Removes the older file for good.
void commitSwap(FileSwap& swap);

}  // namespace kinevar
