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

// Runs `program` as runProgram does, polls its standard error until it holds `marker`, then sends
// it `signal`; with `repeat`, again and again until it ends: a request to stop that keeps coming
// through its whole shutdown (a user pressing Ctrl-C twice). A program ended by a signal has exit
// code 128 + the signal's number.
ProcessResult stopProgramAfter(const std::string& program,
                               const std::vector<std::string>& arguments, const std::string& marker,
                               int signal, bool repeat,
                               const std::vector<std::string>& environment = {});

}  // namespace kinevar::testing
