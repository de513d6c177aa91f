// The period of a point's steady response, in mesh periods. The model is excited once per mesh
// period, so a settled response repeats after a whole number k of mesh periods: k = 1 when it
// follows the teeth, k = 2 for a period-doubled (subharmonic) response, and so on. A pinion turn
// (z1 mesh periods) holds a whole number of such periods only when k divides z1; for the others
// (k = 2 with an odd tooth count) one turn never repeats the one before, so the period is told
// from the mesh periods themselves, each compared with the one k before it.
#pragma once

#include <cstdint>
#include <vector>

namespace kinevar {

// The longest period looked for, in mesh periods: a turn, up to this many teeth (which keeps the
// memory of a point small whatever the tooth count).
inline constexpr int kLongestPeriodMeshes = 256;

// How closely, in tolerances, mesh periods k apart must agree for k to be the period. A point
// whose turns agree may still carry residuals of several tolerances from one mesh period to the
// next (a lightly damped mode dying out), at every shift alike, and a shift that happens to fall
// in step with such a residual must not pass for a period. So the response follows the teeth
// (period 1) when successive mesh periods agree within kPeriodSlack tolerances; otherwise its
// period is the shortest shift k whose mesh periods agree within that slack and kPeriodContrast
// times more closely than at every shorter shift, as an orbit of period k does.
inline constexpr double kPeriodSlack = 10.0;
inline constexpr double kPeriodContrast = 10.0;

class PeriodDetector {
public:
    // `teeth` mesh periods a turn, `stepsPerMesh` steps each. Two mesh periods look alike when
    // their largest, smallest and mean contact forces differ by at most `forceTolerance` and their
    // largest and smallest deflections by at most `deflectionTolerance`.
    PeriodDetector(std::int64_t teeth, std::int64_t stepsPerMesh, double forceTolerance,
                   double deflectionTolerance);

    // The contact force and deflection at every step, in order.
    void add(double force, double deflection) {
        if (count_ == 0) {
            now_ = {force, force, 0.0, deflection, deflection};
        } else {
            if (force > now_.forceMax) now_.forceMax = force;
            if (force < now_.forceMin) now_.forceMin = force;
            if (deflection > now_.deflectionMax) now_.deflectionMax = deflection;
            if (deflection < now_.deflectionMin) now_.deflectionMin = deflection;
        }
        now_.forceSum += force;
        if (++count_ == stepsPerMesh_) closeMeshPeriod();
    }

    // At the end of a window: the period its mesh periods show against those before them; 0 in
    // the first window, or for a response that does not repeat within a turn. Starts the next
    // window.
    int windowPeriod();

private:
    struct MeshPeriod {
        double forceMax, forceMin, forceSum, deflectionMax, deflectionMin;
    };
    void closeMeshPeriod();

    std::int64_t stepsPerMesh_, count_ = 0;
    int longest_;
    double forceTolerance_, deflectionTolerance_;
    MeshPeriod now_{};
    std::vector<MeshPeriod> past_;  // ring of the last `longest_` mesh periods
    int newest_ = -1, stored_ = 0;
    int comparable_ = 0;            // mesh periods stored when the window started
    std::vector<double> mismatch_;  // per k, the window's largest difference over its tolerance
};

}  // namespace kinevar
