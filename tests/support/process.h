// Runs a program of the project and collects its exit code and output.
#pragma once

#include <string>
#include <vector>

namespace kinevar::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `program` with `arguments` (no shell), with extra "NAME=value" environment entries.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

}  // namespace kinevar::testing
