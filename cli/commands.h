// The subcommands of kinevar-cli. Each returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace kinevar {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // I/O or internal failure
inline constexpr int kExitBadInput = 2;  // the case or the arguments were refused

// Where a case comes from: the defaults, then a case file, then each --set in order.
struct CaseSource {
    std::string caseFile;               // empty: defaults only
    std::vector<std::string> settings;  // "key=value"
};

struct RunOptions {
    CaseSource source;
    std::string base = "kinevar";
    bool plot = false;
    std::string plotFormat = "png";
};

struct PlotOptions {
    std::string base;
    std::string outputDir;  // empty: the folder of the base
    std::string format = "png";
    CaseSource source;  // optional: gives the static force and the mesh model chart
};

int runCommand(const RunOptions& options);
int defaultsCommand();
int deriveCommand(const CaseSource& source, bool json);
int plotCommand(const PlotOptions& options);

}  // namespace kinevar
