// What a mesh law gives at one mesh angle (or phase) and one mesh deflection: the stiffness, the
// clearance offset and where the flanks are. The mesh force is k (delta + e) + cm(k) delta'.
#pragma once

namespace kinevar {

// Where the flanks are: pressed together, inside the play, or past it on the back flanks.
enum class ContactRegion : int { BackFlank = -1, Free = 0, Working = 1 };

struct MeshContact {
    double stiffness = 0.0;  // k [N/m]; never negative, but for the classic law's back flanks
    double offset = 0.0;     // e [m]: the mesh force is k (delta + e) + cm(k) delta'
    ContactRegion region = ContactRegion::Free;
};

// The teeth never pull: the mesh force predicted from the deflection and its backward rate; a
// working contact that would pull, or a back-flank contact that would push, means the teeth
// separate, and the contact is then free for the step.
inline MeshContact withoutPull(const MeshContact& contact, double deflection,
                               double dampingCoefficient, double deflectionRate) {
    const double predicted =
        contact.stiffness * (deflection + contact.offset) + dampingCoefficient * deflectionRate;
    if ((contact.region == ContactRegion::Working && predicted < 0.0) ||
        (contact.region == ContactRegion::BackFlank && predicted > 0.0))
        return {0.0, 0.0, ContactRegion::Free};
    return contact;
}

}  // namespace kinevar
