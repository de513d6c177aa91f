// kinevar-sweep-mpi: `kinevar-cli sweep` spread over the processes of an MPI job.
//   mpirun -n 4 kinevar-sweep-mpi [CASE.toml] [the options of kinevar-cli sweep]
// Every process prepares the same plan from the same arguments and runs its share of the units
// (the directions of each curve, the static-start points); the points go to process 0, which
// places them by index and writes the same files, byte for byte, as kinevar-cli. Each process
// runs one worker thread unless --jobs says otherwise.
//
// Stopping: a Ctrl-C on the terminal reaches only mpirun, which sends the processes SIGTERM
// (then SIGKILL a second later, by Open MPI's default) and forwards SIGUSR1 and SIGUSR2 as they
// come. Each process takes any of these, or SIGINT, as a request to stop: it ends its current
// window and the points that finished are written, marked as cancelled, as kinevar-cli does.
// A process whose launcher dies (mpirun stopped by a second Ctrl-C) is told so by SIGTERM.
#include <mpi.h>
#include <sys/prctl.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "api/kinevar_sweep.h"
#include "cmdline/exit_codes.h"
#include "cmdline/french_parser.h"
#include "cmdline/standard_output.h"
#include "cmdline/sweep_arguments.h"
#include "cmdline/sweep_interrupt.h"
#include "cmdline/sweep_output.h"
#include "cmdline/sweep_progress.h"

namespace kinevar {
namespace {

// A finished point as plain doubles for the trip to process 0, with the settled state from which
// process 0 continues to locate the edges of the jumps.
constexpr int kFigureCount = 27;
constexpr int kRecordSize = kFigureCount + 4 + 2 * kDofCount;

void appendRecord(std::vector<double>& out, int curve, SweepDirection direction, int point,
                  const PointResult& p) {
    const WindowStatistics& w = p.last;
    const double record[kFigureCount] = {double(curve),
                                         double(int(direction)),
                                         double(point),
                                         double(int(p.outcome)),
                                         double(int(p.failure)),
                                         double(p.failedStep),
                                         p.speedRpm,
                                         p.measuredRpm,
                                         double(p.stepsPerMesh),
                                         double(p.windows),
                                         double(p.converged),
                                         double(p.speedDrift),
                                         p.kv,
                                         w.forceMax,
                                         w.forceMin,
                                         w.forceMean,
                                         w.forceRms,
                                         w.forceStd,
                                         w.deflectionMax,
                                         w.deflectionMin,
                                         w.deflectionMean,
                                         w.deflectionPeakToPeak,
                                         w.separated,
                                         w.backFlank,
                                         w.meanSpeed,
                                         double(p.periodMeshes),
                                         p.loadTorque};
    out.insert(out.end(), record, record + kFigureCount);
    const PointState& state = p.state;
    out.push_back(double(state.valid));
    out.insert(out.end(), state.displacement.begin(), state.displacement.end());
    out.insert(out.end(), state.velocity.begin(), state.velocity.end());
    out.push_back(state.dt);
    out.push_back(state.meanPinionSpeed);
    out.push_back(state.loadTorque);
}

void placeRecord(const double* r, SweepResult& result) {
    PointResult& p =
        result.curves[std::size_t(r[0])].of(SweepDirection(int(r[1])))[std::size_t(r[2])];
    p.outcome = PointOutcome(int(r[3]));
    p.failure = PointFailure(int(r[4]));
    p.failedStep = std::int64_t(r[5]);
    p.speedRpm = r[6];
    p.measuredRpm = r[7];
    p.stepsPerMesh = std::int32_t(r[8]);
    p.windows = std::int32_t(r[9]);
    p.converged = r[10] != 0.0;
    p.speedDrift = r[11] != 0.0;
    p.kv = r[12];
    WindowStatistics& w = p.last;
    w.forceMax = r[13];
    w.forceMin = r[14];
    w.forceMean = r[15];
    w.forceRms = r[16];
    w.forceStd = r[17];
    w.deflectionMax = r[18];
    w.deflectionMin = r[19];
    w.deflectionMean = r[20];
    w.deflectionPeakToPeak = r[21];
    w.separated = r[22];
    w.backFlank = r[23];
    w.meanSpeed = r[24];
    p.periodMeshes = std::int32_t(r[25]);
    p.loadTorque = r[26];
    const double* s = r + kFigureCount;
    PointState& state = p.state;
    state.valid = s[0] != 0.0;
    std::copy(s + 1, s + 1 + kDofCount, state.displacement.begin());
    std::copy(s + 1 + kDofCount, s + 1 + 2 * kDofCount, state.velocity.begin());
    state.dt = s[1 + 2 * kDofCount];
    state.meanPinionSpeed = s[2 + 2 * kDofCount];
    state.loadTorque = s[3 + 2 * kDofCount];
}

// This process's points, in the order of its units.
std::vector<double> localRecords(const std::vector<SweepUnit>& units, const SweepResult& result) {
    std::vector<double> records;
    for (const SweepUnit& unit : units) {
        const auto& points = result.curves[std::size_t(unit.curve)].of(unit.direction);
        const int first = unit.point >= 0 ? unit.point : 0;
        const int last = unit.point >= 0 ? unit.point + 1 : int(points.size());
        for (int i = first; i < last; ++i)
            if (points[std::size_t(i)].outcome != PointOutcome::NotRun)
                appendRecord(records, unit.curve, unit.direction, i, points[std::size_t(i)]);
    }
    return records;
}

// Gathers every process's records on process 0 and places them in `result` there.
void gatherOnFirst(const std::vector<double>& records, int rank, int size, SweepResult& result) {
    const int count = int(records.size());
    std::vector<int> counts(static_cast<std::size_t>(size)), offsets(counts.size());
    MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
    std::vector<double> all;
    if (rank == 0) {
        int total = 0;
        for (int r = 0; r < size; ++r) {
            offsets[std::size_t(r)] = total;
            total += counts[std::size_t(r)];
        }
        all.resize(std::size_t(total));
    }
    MPI_Gatherv(records.data(), count, MPI_DOUBLE, all.data(), counts.data(), offsets.data(),
                MPI_DOUBLE, 0, MPI_COMM_WORLD);
    if (rank != 0) return;
    for (std::size_t i = 0; i + kRecordSize <= all.size(); i += kRecordSize)
        placeRecord(&all[i], result);
}

constexpr const char* kName = "kinevar-sweep-mpi";

// Points in the given units of the plan.
int pointCount(const SweepPlan& plan, const std::vector<SweepUnit>& units) {
    int count = 0;
    for (const SweepUnit& unit : units)
        count += unit.point >= 0 ? 1 : int(plan.curves[std::size_t(unit.curve)].speeds.size());
    return count;
}

int sweepOnRanks(const SweepArguments& arguments, const InterruptFlag& interrupt, int rank,
                 int size) {
    const MessageSink messages{kName, rank != 0};
    const auto prepared = prepareSweep(arguments, messages, 1);
    if (!prepared) return kExitBadInput;
    // The first process writes the files: it makes their folders now, and every process stops
    // when it cannot.
    int foldersMade = rank == 0 ? int(createOutputFolders(arguments.base, messages)) : 0;
    MPI_Bcast(&foldersMade, 1, MPI_INT, 0, MPI_COMM_WORLD);
    if (!foldersMade) return kExitFailure;
    const SweepPlan& plan = prepared->plan;

    std::vector<SweepUnit> mine;
    const std::vector<SweepUnit> units = sweepUnits(plan);
    for (std::size_t i = 0; i < units.size(); ++i)
        if (int(i % std::size_t(size)) == rank) mine.push_back(units[i]);

    messages.note(plannedPointsText(plan));
    SweepResult result = emptySweepResult(plan);
    int cancelled = 0;
    {
        // The first process shows its own share moving; the others stay quiet.
        std::optional<SweepProgressBar> bar;
        if (rank == 0)
            bar.emplace(pointCount(plan, mine), std::string(kName) + " : processus 0 : ");
        SweepControl control;
        control.cancel = interrupt.flag();
        control.pointDone = [&bar](const PointEvent&) {
            if (bar) bar->pointDone();
        };
        runSweepUnitsInParallel(plan, mine, prepared->jobs, result, control);
        cancelled = interrupt.raised() ? 1 : 0;
    }
    const std::vector<double> records = localRecords(mine, result);
    if (rank != 0) result = emptySweepResult(plan);
    gatherOnFirst(records, rank, size, result);
    int anyCancelled = 0;
    MPI_Reduce(&cancelled, &anyCancelled, 1, MPI_INT, MPI_MAX, 0, MPI_COMM_WORLD);
    if (rank != 0) return 0;
    result.cancelled = anyCancelled != 0;
    if (!result.cancelled) {
        // The edges of the jumps need both directions: process 0 locates them once it has all.
        SweepControl control;
        control.cancel = interrupt.flag();
        locateJumpEdgesInParallel(plan, prepared->jobs, result, control);
        result.cancelled = interrupt.raised();
    }
    return finishSweep(arguments, plan, result, messages, interrupt.flag());
}

}  // namespace
}  // namespace kinevar

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    // Caught from here to the end, the files written: a request to stop, however often it comes,
    // ends the work and never the writing.
    kinevar::InterruptFlag interrupt({SIGINT, SIGTERM, SIGUSR1, SIGUSR2});
    interrupt.keepUntilExit();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);

    using kinevar::kName;
    kinevar::SweepArguments arguments;
    CLI::App app{"kinevar-sweep-mpi : balayage en vitesse réparti sur les processus MPI", kName};
    kinevar::useFrenchHelp(app);
    kinevar::addSweepOptions(app, arguments);
    int code = 0;
    try {
        app.parse(argc, argv);
        code = kinevar::sweepOnRanks(arguments, interrupt, rank, size);
        if (rank == 0 && code == kinevar::kExitBadInput)
            kinevar::printUsage(kName, kinevar::sweepUsage("mpirun -n N " + std::string(kName)));
    } catch (const CLI::Success& help) {
        if (rank == 0) code = app.exit(help);
    } catch (const CLI::ParseError& error) {
        // Every process sees the same arguments; one says what is wrong.
        code = rank == 0
                   ? kinevar::reportParseError(
                         error, kName, kinevar::sweepUsage("mpirun -n N " + std::string(kName)))
                   : kinevar::kExitBadInput;
    }
    // Only the first process writes to standard output; a write that failed there is a failure.
    if (rank == 0) code = kinevar::finishStandardOutput(kName, code);
    MPI_Finalize();
    return code;
}
