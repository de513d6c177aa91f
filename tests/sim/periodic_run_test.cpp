// The periodic mesh model as physics: steady tooth-pass excitation, the discrete energy of the
// central-difference scheme, clearance impacts, convergence in the step size, and the fast step
// against the dense one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "mesh/derived_model.h"
#include "mesh/system_matrices.h"
#include "model/derive_parameters.h"
#include "sim/phase_stepper.h"
#include "sim/simulation_run.h"
#include "sim/static_start.h"

namespace kinevar {
namespace {

using Stepper = PhaseStepper<PeriodicLaw>;
using State = DofVector;
constexpr int n = kDofCount;
const double kPi = std::acos(-1.0);

GearPairCase periodicCase(void (*edit)(GearPairCase&) = nullptr) {
    GearPairCase c;
    c.meshModel = MeshModelKind::Periodic;
    if (edit) edit(c);
    deriveParameters(c);
    c.loadTorqueSi = balancedLoadTorque(c);
    return c;
}

double meshPeriodStep(const GearPairCase& c, int stepsPerMesh) {
    return 2.0 * kPi / (c.z1 * stepsPerMesh * c.omega);
}

// The periodic law's stepper of a model (which must outlive it).
Stepper stepperOf(const DerivedModel& model, StepMethod method, double dt) {
    return Stepper(model, std::get<PeriodicLaw>(model.law()), method, dt);
}

// The force and deflection at every step of the last `periods` mesh periods of a run of `turns`
// pinion turns from the static start.
struct Tail {
    std::vector<double> force, deflection;
    double staticForce = 0.0;
};

Tail steadyTail(const GearPairCase& c, int stepsPerMesh, int turns, int periods,
                StepMethod method = StepMethod::Dense) {
    const DerivedModel model(c);
    Stepper stepper = stepperOf(model, method, meshPeriodStep(c, stepsPerMesh));
    const StartState start = staticStart(model, c.omega);
    EXPECT_TRUE(stepper.start(start.displacement, start.velocity));
    const long total = long(turns) * long(c.z1) * stepsPerMesh;
    const long keepFrom = total - long(periods) * stepsPerMesh;
    Tail tail;
    StepValues values;
    for (long s = 1; s <= total; ++s) {
        EXPECT_EQ(stepper.step(values), StepOutcome::Done);
        if (s > keepFrom) {
            tail.force.push_back(values.force);
            tail.deflection.push_back(values.deflection);
        }
    }
    tail.staticForce = c.motorTorqueSi / (std::cos(c.alpha) * c.r1);
    return tail;
}

double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

TEST(PeriodicRunTest, SteadyStateRepeatsAtTheMeshFrequencyAroundTheStaticForce) {
    const GearPairCase c = periodicCase();
    constexpr int kSteps = 400;
    const Tail tail = steadyTail(c, kSteps, 12, 2);
    // Consecutive mesh periods agree.
    double largest = 0.0;
    for (int i = 0; i < kSteps; ++i)
        largest = std::max(largest, std::fabs(tail.force[i] - tail.force[i + kSteps]));
    EXPECT_LT(largest, 1e-3 * tail.staticForce);
    // The mean force is the static force, the mean deflection lies between the two levels.
    EXPECT_NEAR(mean(tail.force) / tail.staticForce, 1.0, 1e-4);
    const double meanDeflection = mean(tail.deflection);
    EXPECT_GT(meanDeflection, tail.staticForce / c.kMax);
    EXPECT_LT(meanDeflection, tail.staticForce / (c.singleContactRatio * c.kMax));
    // And the teeth passing excite the mesh: the force is not constant.
    const auto [low, high] = std::minmax_element(tail.force.begin(), tail.force.end());
    EXPECT_GT(*high - *low, 0.05 * tail.staticForce);
}

TEST(PeriodicRunTest, DynamicFactorConvergesWithTheStepSize) {
    const GearPairCase c = periodicCase();
    const auto dynamicFactor = [&c](int stepsPerMesh) {
        const Tail tail = steadyTail(c, stepsPerMesh, 12, 35);
        return *std::max_element(tail.force.begin(), tail.force.end()) / tail.staticForce;
    };
    const double coarse = dynamicFactor(400), fine = dynamicFactor(800);
    EXPECT_GT(coarse, 1.0);
    EXPECT_LT(std::fabs(coarse / fine - 1.0), 5e-3) << coarse << " " << fine;
}

TEST(PeriodicRunTest, FastStepAgreesWithTheDenseStep) {
    for (double friction : {0.0, 0.06}) {
        GearPairCase c = periodicCase();
        c.mu1 = c.mu3 = friction;
        c.mu2 = friction / 2;
        const double dt = meshPeriodStep(c, 400);
        const DerivedModel model(c);
        Stepper dense = stepperOf(model, StepMethod::Dense, dt);
        Stepper fast = stepperOf(model, StepMethod::Fast, dt);
        const StartState start = staticStart(model, c.omega);
        ASSERT_TRUE(dense.start(start.displacement, start.velocity));
        ASSERT_TRUE(fast.start(start.displacement, start.velocity));
        StepValues a, b;
        double forceGap = 0.0;
        for (int s = 1; s <= 20000; ++s) {
            ASSERT_EQ(dense.step(a), StepOutcome::Done);
            ASSERT_EQ(fast.step(b), StepOutcome::Done);
            forceGap = std::max(forceGap, std::fabs(a.force - b.force));
        }
        double largest = 0.0, gap = 0.0;
        for (int i = 0; i < n; ++i) {
            largest = std::max(largest, std::fabs(dense.current()[i]));
            gap = std::max(gap, std::fabs(dense.current()[i] - fast.current()[i]));
        }
        EXPECT_LT(gap / largest, 1e-7) << friction;
        EXPECT_LT(forceGap, 1e-3) << friction;  // N, against forces of about 1500 N
    }
}

// The discrete energy of the central-difference scheme, in the frame turning at the start speed
// (the rigid rotation has no strain and, with balanced torques, no work):
//   H = 1/2 v'M v + 1/2 x_s' K_shafts x_(s+1) + 1/2 k_s f_s f_(s+1) - 1/2 F'(x_s + x_(s+1)),
// v = (x_(s+1) - x_s) / dt and f the clearance function. Returns the largest change of H, less the
// work of the stiffness switches 1/2 (k_s - k_(s-1)) f_(s-1) f_s, relative to the largest strain
// energy of the mesh.
double energyResidual(const GearPairCase& c, int stepsPerMesh, int turns, const State& x0,
                      const State& v0) {
    const double dt = meshPeriodStep(c, stepsPerMesh);
    const DerivedModel model(c);
    Stepper stepper = stepperOf(model, StepMethod::Dense, dt);
    EXPECT_TRUE(stepper.start(x0, v0));
    double M[n * n] = {}, C[n * n] = {}, K[n * n] = {};
    c.assembleMassMatrix(n, M);
    const double noFriction[3] = {0.0, 0.0, 0.0};
    c.assembleDampingStiffness(n, C, K, 0.0, 0.0, noFriction, 0.0);  // the shafts alone
    State F{};
    F[kMotorAngle] = c.motorTorqueSi;
    F[kLoadAngle] = c.loadTorqueSi;
    State rigid{}, speeds{};
    initialState(n, rigid.data(), speeds.data(), 1.0, c.r2 / c.r1);
    const double rb1 = std::cos(c.alpha) * c.r1, rb2 = std::cos(c.alpha) * c.r2;
    const double omega = v0[kPinionAngle];
    const auto corotating = [&](const State& x, long column) {  // column 1 is t = 0
        State y;
        for (int i = 0; i < n; ++i) y[i] = x[i] - double(column - 1) * dt * omega * speeds[i];
        return y;
    };
    const auto clearance = [&](const State& y, double offset) {
        return meshDeflection(rb1, rb2, y.data()) + offset;
    };

    const long total = long(turns) * long(c.z1) * stepsPerMesh;
    double H0 = 0.0, work = 0.0, residual = 0.0, strain = 0.0, kBefore = 0.0, fBefore = 0.0;
    StepValues values;
    for (long s = 1; s <= total; ++s) {
        const State y = corotating(stepper.current(), s);
        EXPECT_EQ(stepper.step(values), StepOutcome::Done);
        const State next = corotating(stepper.current(), s + 1);
        // The clearance function: no force inside the play.
        const double f = values.region == ContactRegion::Free ? 0.0 : clearance(y, values.offset);
        double H = 0.0;
        for (int i = 0; i < n; ++i) {
            const double v = (next[i] - y[i]) / dt;
            double ky = 0.0;
            for (int j = 0; j < n; ++j) ky += K[i * n + j] * next[j];
            H += 0.5 * M[i * n + i] * v * v + 0.5 * y[i] * ky - 0.5 * F[i] * (y[i] + next[i]);
        }
        H += 0.5 * values.stiffness * f * clearance(next, values.offset);
        if (s == 1) H0 = H;
        if (s > 1) work += 0.5 * (values.stiffness - kBefore) * fBefore * f;
        residual = std::max(residual, std::fabs(H - H0 - work));
        strain = std::max(strain, 0.5 * values.stiffness * f * f);
        kBefore = values.stiffness;
        fBefore = f;
    }
    return residual / strain;
}

// No damping anywhere, no friction: only the scheme can change the energy.
GearPairCase conservativeCase(double rho, double centreDistanceMm) {
    GearPairCase c;
    c.meshModel = MeshModelKind::Periodic;
    c.singleContactRatio = rho;
    c.tensileContact = true;
    c.pinionDampingCoef = 0.0;
    c.centerDistanceMm = centreDistanceMm;
    deriveParameters(c);
    c.shaft1TorsionDamping = c.shaft2TorsionDamping = 0.0;
    c.shaft1LateralDamping = c.shaft2LateralDamping = 0.0;
    c.loadTorqueSi = balancedLoadTorque(c);
    return c;
}

// A light load near the main resonance with a play of a fraction of a micrometre: the teeth part,
// cross the play and strike the back flanks, a response that never settles into one period. Every
// force the run reports obeys the contact rule it ran with: never pulling on the working flanks,
// never pushing on the back flanks, nothing inside the play; with tensile contact allowed the
// damped contact does pull, which shows the case puts the rule to the test.
TEST(PeriodicRunTest, ReportedForcesObeyTheContactRule) {
    struct Row {
        bool tensile;
        StepMethod method;
    };
    for (const Row& row : {Row{false, StepMethod::Dense}, Row{false, StepMethod::Fast},
                           Row{true, StepMethod::Dense}}) {
        GearPairCase c;
        c.meshModel = MeshModelKind::Periodic;
        c.pointsPerTurn = 700;
        c.inputSpeedRpm = 5500.0;
        c.motorTorque = 20.0;
        c.loadTorque = 22.857142857142858;
        c.centerDistanceMm = 150.0002;
        c.pinionDampingCoef = 0.05;
        c.friction1 = 0.05;
        c.friction2 = 0.06;
        c.friction3 = 0.07;
        c.singleContactRatio = 0.57;
        c.transitionWidth = 0.1;
        c.tensileContact = row.tensile;
        deriveParameters(c);
        CapturingSink sink;
        ASSERT_EQ(runSimulation(DerivedModel(c), sink, {}, nullptr, row.method), 1);
        const RunHistories& h = sink.captured;
        const double play = PeriodicLaw::freePlay(c);
        const double rb1 = std::cos(c.alpha) * c.r1, rb2 = std::cos(c.alpha) * c.r2;
        int pulls = 0, backFlank = 0;
        for (int j = 1; j < h.stepCount - 1; ++j) {
            double x[n];
            for (int i = 0; i < n; ++i) x[i] = h.displacementAt(i, j);
            const double deflection = meshDeflection(rb1, rb2, x);
            const double force = h.contactForce[std::size_t(j)];
            if (deflection >= 0.0) {
                pulls += force < 0.0;
            } else if (deflection >= -play) {
                EXPECT_EQ(force, 0.0) << "column " << j;
            } else {
                ++backFlank;
                pulls += force > 0.0;
            }
        }
        EXPECT_GT(backFlank, 0) << "the case strikes the back flanks";
        if (row.tensile)
            EXPECT_GT(pulls, 0);
        else
            EXPECT_EQ(pulls, 0) << (row.method == StepMethod::Fast ? "fast" : "dense");
    }
}

TEST(PeriodicEnergyTest, ConstantStiffnessConservesTheDiscreteEnergy) {
    const GearPairCase c = conservativeCase(1.0, 150.0);  // no play: a linear mesh spring
    // The stiffness does not depend on the phase: the drive can stand still, which keeps the
    // rounding of large angles out of the energy.
    const StartState start = staticStart(DerivedModel(c), 0.0);
    const State& x = start.displacement;
    State v = start.velocity;
    v[kPinionX] = 0.02;  // set the shafts vibrating
    v[kWheelAngle] = 0.05;
    EXPECT_LT(energyResidual(c, 400, 5, x, v), 1e-6);
}

TEST(PeriodicEnergyTest, StiffnessSwitchingBalancesWithTheWorkOfTheSwitches) {
    const GearPairCase c = conservativeCase(0.5, 150.0);
    const StartState start = staticStart(DerivedModel(c), c.omega);
    const State &x = start.displacement, &v = start.velocity;
    // The balance is exact but for rounding, which grows with the number of steps.
    for (int steps : {100, 400, 1600}) EXPECT_LT(energyResidual(c, steps, 2, x, v), 1e-6) << steps;
}

TEST(PeriodicEnergyTest, RattleInThePlayStaysBoundedWhereTheClassicModelDiverges) {
    // No torque and a play of about 7 um: the teeth fly across the play and strike front and
    // back flanks in turn.
    GearPairCase c = conservativeCase(1.0, 150.01);
    c.motorTorqueSi = c.loadTorqueSi = 0.0;
    const double play = PeriodicLaw::freePlay(c);
    ASSERT_GT(play, 5e-6);
    ASSERT_LT(play, 10e-6);
    // With rho = 1 the phase does not matter: standing still keeps rounding out of the energy.
    State x{}, v{};
    v[kPinionAngle] = 0.02;  // the pinion runs ahead: a first strike on the working flanks

    double previous = 0.0;
    for (int steps : {200, 800, 3200}) {
        const double residual = energyResidual(c, steps, 1, x, v);
        EXPECT_LT(residual, 0.02) << steps;
        if (steps > 200) {
            EXPECT_LT(residual, previous) << steps;
        }
        previous = residual;
    }

    const DerivedModel model(c);
    Stepper stepper = stepperOf(model, StepMethod::Dense, meshPeriodStep(c, 400));
    ASSERT_TRUE(stepper.start(x, v));
    StepValues values;
    int strikes[2] = {0, 0};
    ContactRegion last = ContactRegion::Free;
    double lowest = 0.0;
    for (int s = 1; s <= 4 * 35 * 400; ++s) {
        ASSERT_EQ(stepper.step(values), StepOutcome::Done);
        if (values.region != ContactRegion::Free && values.region != last)
            ++strikes[values.region == ContactRegion::Working];
        if (values.region != ContactRegion::Free) last = values.region;
        lowest = std::min(lowest, values.deflection);
    }
    EXPECT_GE(strikes[0], 3);  // back flanks
    EXPECT_GE(strikes[1], 3);  // working flanks
    EXPECT_GT(lowest, -play - 5e-6);

    // The classic model on the same case, turning at the case's speed: a negative stiffness on
    // the back flanks.
    StartState turning;
    initialState(n, turning.displacement.data(), turning.velocity.data(), c.omega, c.r2 / c.r1);
    turning.velocity[kPinionAngle] += v[kPinionAngle];
    GearPairCase classic = c;
    classic.meshModel = MeshModelKind::Classic;
    classic.turnCount = 4;
    classic.timeStep = meshPeriodStep(c, 400);
    CapturingSink sink;
    SolverReport report;
    integrateResponse(DerivedModel(classic), turning, sink, {}, &report);
    EXPECT_TRUE(report.status == SolverStatus::NonFiniteState || report.minDeflection < -1e-3)
        << report.minDeflection;
}

}  // namespace
}  // namespace kinevar
