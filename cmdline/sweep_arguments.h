// The options of a speed sweep, shared by `kinevar-cli sweep` and `kinevar-sweep-mpi`: they are
// registered on a parser and handed to the sweep's planning (api/kinevar_sweep.h), which merges
// them over the [sweep] table of the case file (an option given on the command line wins).
#pragma once

#include <optional>
#include <string>

#include "api/kinevar_sweep.h"

namespace CLI {
class App;
}

namespace kinevar {

// The usage line after a refused command line, for a command ("kinevar-cli sweep").
std::string sweepUsage(const std::string& command);

struct SweepArguments {
    TypedSweepRequest request;
    std::string base = "kinevar";
    bool plot = false;
    std::string format = "png";
};

// Registers the case file, --set and every sweep option on `command`; `arguments` must outlive
// the parsing.
void addSweepOptions(CLI::App& command, SweepArguments& arguments);

// Where messages go: the program's name starts each line; a quiet preparation prints nothing
// (the other processes of a parallel run).
struct MessageSink {
    std::string program;
    bool quiet = false;
    void error(const std::string& message) const;
    void warning(const std::string& message) const;
    void note(const std::string& message) const;
};

// The plan of the sweep, or nothing after printing why the input was refused (each message
// names the option or key and its value). `defaultJobs` applies when --jobs is not given.
std::optional<PlannedSweep> prepareSweep(const SweepArguments& arguments,
                                         const MessageSink& messages, int defaultJobs);

}  // namespace kinevar
