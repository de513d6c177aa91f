#include "sim/integrate_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mesh/system_matrices.h"
#include "model/derive_parameters.h"
#include "sim/simulation_run.h"
#include "sim/solver_messages.h"

namespace kinevar {
namespace {

struct SimulatedRun {
    GearPairCase gearCase;
    CapturingSink sink;
    SolverReport report;
    int result = 0;
    const RunHistories& h() const { return sink.captured; }
};

SimulatedRun simulate(void (*edit)(GearPairCase&) = nullptr, const ProgressFn& progress = {}) {
    SimulatedRun run;
    if (edit) edit(run.gearCase);
    deriveParameters(run.gearCase);
    run.result = runSimulation(DerivedModel(run.gearCase), run.sink, progress, &run.report);
    return run;
}

double deflection(const GearPairCase& c, const RunHistories& h, int column, bool rates) {
    const double rb1 = std::cos(c.alpha) * c.r1, rb2 = std::cos(c.alpha) * c.r2;
    auto at = [&](int dof) {
        return rates ? h.velocityAt(dof, column) : h.displacementAt(dof, column);
    };
    return rb1 * at(kPinionAngle) + rb2 * at(kWheelAngle) + at(kPinionX) - at(kWheelX);
}

// FNV-1a over the bytes of every value the result files show.
std::uint64_t historyHash(const RunHistories& h) {
    std::uint64_t hash = 1469598103934665603ull;
    auto add = [&hash](double value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    };
    for (int j = 0; j < h.stepCount; ++j) {
        for (int i = 0; i < h.n; ++i) add(h.displacementAt(i, j));
        if (j == h.stepCount - 1) break;
        for (int i = 0; i < h.n; ++i) add(h.velocityAt(i, j));
        for (int i = 0; i < h.n; ++i) add(h.accelerationAt(i, j));
        add(h.contactForce[std::size_t(j)]);
    }
    return hash;
}

TEST(IntegrateResponseTest, DefaultRunSettlesOnTheStaticMeshForce) {
    const SimulatedRun run = simulate();
    ASSERT_EQ(run.result, 1);
    const RunHistories& h = run.h();
    const GearPairCase& c = run.gearCase;
    EXPECT_EQ(h.stepCount, 10002);
    EXPECT_EQ(h.n, 8);
    EXPECT_EQ(h.dt, c.timeStep);

    EXPECT_EQ(deflection(c, h, 1, false), 0.0);          // x0 = 0
    EXPECT_NEAR(deflection(c, h, 0, true), 0.0, 1e-12);  // v0 is rigid rotation
    EXPECT_EQ(h.velocityAt(kPinionAngle, 1),             // replaced by the post-pass
              (h.displacementAt(kPinionAngle, 2) - h.displacementAt(kPinionAngle, 0)) *
                  (0.5 / c.timeStep));
    EXPECT_NEAR(h.displacementAt(kPinionAngle, h.stepCount - 1), 4.0 * std::acos(-1.0), 0.05);

    const double staticForce = c.motorTorqueSi / (std::cos(c.alpha) * c.r1);
    EXPECT_NEAR(h.contactForce[std::size_t(h.stepCount - 2)], staticForce, 5.0);
    EXPECT_NEAR(staticForce, 1520.0, 1.0);
    EXPECT_NEAR(deflection(c, h, h.stepCount - 2, false), 4.75e-6, 0.05e-6);
    EXPECT_EQ(run.report.firstBackFlankStep, -1);
}

TEST(IntegrateResponseTest, HistoriesAreBitReproducible) {
    // The same value in every build (optimised or sanitized) and on every run.
    const SimulatedRun run = simulate();
    EXPECT_EQ(historyHash(run.h()), 0xf87a38f817d69ca4ull) << std::hex << historyHash(run.h());
}

TEST(IntegrateResponseTest, StepCountTruncatesTheTurnQuotient) {
    struct Row {
        int pointsPerTurn, turnCount, stepCount;
    };
    for (const Row row : {Row{100, 2, 201}, Row{100, 1, 101}, Row{500, 1, 502}, Row{100, 0, 2}}) {
        GearPairCase c;
        c.pointsPerTurn = row.pointsPerTurn;
        c.turnCount = row.turnCount;
        deriveParameters(c);
        CapturingSink sink;
        ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
        EXPECT_EQ(sink.captured.stepCount, row.stepCount)
            << row.pointsPerTurn << "x" << row.turnCount;
    }
}

TEST(IntegrateResponseTest, NoTurnKeepsTheStartUpColumns) {
    const SimulatedRun run = simulate([](GearPairCase& c) { c.turnCount = 0; });
    ASSERT_EQ(run.result, 1);
    const RunHistories& h = run.h();
    ASSERT_EQ(h.stepCount, 2);
    EXPECT_EQ(h.displacementAt(kPinionAngle, 1), 0.0);
    EXPECT_EQ(h.displacementAt(kPinionAngle, 0), -run.gearCase.omega * run.gearCase.timeStep +
                                                     0.0 * h.accelerationAt(kPinionAngle, 0));
    EXPECT_EQ(h.velocityAt(kPinionAngle, 0), run.gearCase.omega);
    EXPECT_TRUE(std::isfinite(h.contactForce[0]));
}

TEST(IntegrateResponseTest, CancelStopsWithoutHandingOver) {
    int calls = 0;
    const SimulatedRun run = simulate(nullptr, [&calls](int done, int total) {
        EXPECT_EQ(total, 10000);
        EXPECT_GT(done, 0);
        return ++calls < 3;
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.report.status, SolverStatus::Cancelled);
    EXPECT_EQ(run.h().stepCount, 0);  // the sink got nothing
}

// A sink that works while the run goes on may read every column the run has called finished:
// the run never writes one again, and a run that stops says so before it frees the storage.
class WatchingSink : public ResultSink {
public:
    void runStarted(const RunHistories& h) override { running = &h; }
    void columnsFinished(int columns) override {
        EXPECT_GT(columns, announced);
        for (; announced < columns; ++announced) seen.push_back(column(*running, announced));
    }
    void runAbandoned() override { ++abandoned; }
    void saveResults(RunHistories& h) override {
        ++saved;
        for (int j = 0; j < announced; ++j)
            ASSERT_EQ(seen[std::size_t(j)], column(h, j)) << "column " << j;
    }
    // Every value of a column (but the last column's differences, never computed).
    static std::vector<double> column(const RunHistories& h, int j) {
        std::vector<double> values;
        for (int i = 0; i < h.n; ++i)
            values.insert(values.end(),
                          {h.displacementAt(i, j), h.velocityAt(i, j), h.accelerationAt(i, j)});
        values.push_back(h.contactForce[std::size_t(j)]);
        return values;
    }
    const RunHistories* running = nullptr;
    std::vector<std::vector<double>> seen;
    int announced = 0, abandoned = 0, saved = 0;
};

TEST(IntegrateResponseTest, AFinishedColumnIsNeverWrittenAgain) {
    for (const bool cancel : {false, true}) {
        GearPairCase c;
        deriveParameters(c);
        WatchingSink sink;
        int calls = 0;
        const int result =
            runSimulation(DerivedModel(c), sink, [&](int, int) { return !cancel || ++calls < 3; });
        EXPECT_EQ(result, cancel ? 0 : 1);
        EXPECT_GT(sink.announced, 512) << cancel;
        EXPECT_EQ(sink.saved, cancel ? 0 : 1);
        EXPECT_EQ(sink.abandoned, cancel ? 1 : 0);
    }
}

TEST(IntegrateResponseTest, SingularMassMatrixStopsAtStartUp) {
    const SimulatedRun run = simulate([](GearPairCase& c) { c.pinionDensity = 0.0; });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.report.status, SolverStatus::SingularMatrix);
    EXPECT_EQ(run.report.failedStep, 0);
    EXPECT_EQ(run.h().stepCount, 0);
}

TEST(IntegrateResponseTest, AMatrixThatCannotBeInvertedStopsTheRunAtItsStep) {
    SimulatedRun run;
    deriveParameters(run.gearCase);
    run.gearCase.zeta1 = std::nan("");  // the mesh damping, hence the step's matrix, is NaN
    run.result = runSimulation(DerivedModel(run.gearCase), run.sink, {}, &run.report);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.report.status, SolverStatus::SingularMatrix);
    EXPECT_EQ(run.report.failedStep, 1);
    EXPECT_EQ(run.h().stepCount, 0);
    EXPECT_EQ(solverFailureMessage(run.report).rfind("Calcul arrêté au pas 1 sur 10000", 0), 0u);
}

TEST(IntegrateResponseTest, StorageThatCannotBeObtainedIsReportedWithItsSize) {
    // Two billion columns: 128 GB for each history. Should the system promise that much
    // anyway, the progress callback stops the run at once.
    const SimulatedRun run =
        simulate([](GearPairCase& c) { c.turnCount = 400000; }, [](int, int) { return false; });
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.report.status, SolverStatus::StorageUnavailable);
    EXPECT_GT(run.report.bytesRequested, 400e9);
    EXPECT_NE(solverFailureMessage(run.report).find("Mo"), std::string::npos);
}

TEST(IntegrateResponseTest, ReportsBackFlankContact) {
    // No backlash and no torque to keep the working flanks pressed: the mesh swings onto the back
    // flanks, where the stiffness is negative, and the response runs away.
    const SimulatedRun run = simulate([](GearPairCase& c) {
        c.centerDistanceMm = 150.0;
        c.motorTorque = 0.0;
        c.loadTorque = 0.0;
        c.turnCount = 4;
    });
    ASSERT_EQ(run.result, 1);
    EXPECT_GT(run.report.firstBackFlankStep, 0);
    EXPECT_LT(run.report.minDeflection, -1e-3);
    EXPECT_NE(backFlankWarning(run.report, run.gearCase).find("-3.988e+06 µm"), std::string::npos)
        << backFlankWarning(run.report, run.gearCase);

    // The default case keeps its flanks in contact.
    EXPECT_EQ(backFlankWarning(simulate().report, run.gearCase), "");
}

TEST(IntegrateResponseTest, ZeroApproachAndRecessGiveFiniteHistories) {
    // At 160 mm both operating radii are the tip radii: the friction interpolation divides by
    // zero, but no such pair is in contact, so nothing non-finite reaches the matrices.
    const SimulatedRun run = simulate([](GearPairCase& c) {
        c.centerDistanceMm = 160.0;
        c.friction1 = 0.05;
        c.friction2 = 0.06;
        c.friction3 = 0.07;
        c.pointsPerTurn = 500;
        c.turnCount = 1;
    });
    ASSERT_EQ(run.result, 1);
    const RunHistories& h = run.h();
    for (int j = 0; j < h.stepCount - 1; ++j) {
        for (int i = 0; i < h.n; ++i) {
            ASSERT_TRUE(std::isfinite(h.displacementAt(i, j))) << i << "," << j;
            ASSERT_TRUE(std::isfinite(h.velocityAt(i, j))) << i << "," << j;
        }
        ASSERT_TRUE(std::isfinite(h.contactForce[std::size_t(j)])) << j;
    }
}

}  // namespace
}  // namespace kinevar
