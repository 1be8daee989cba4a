// The one process launcher: an argument array, never a shell command line,
// and an environment given per child (the program's own environment is never
// changed to pass variables to a child).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qrl_util {

struct ProcessOptions {
    std::string workingDir;                          // empty: inherit
    std::map<std::string, std::string> setEnv;       // added or replaced
    std::vector<std::string> unsetEnv;               // removed
    std::string stdinData;                           // written to the child's input
    bool searchPath = true;                          // argv[0] looked up on PATH
};

struct ProcessResult {
    int exitCode = -1;          // -1 when it could not start or was killed
    bool started = false;
    std::string out;            // standard output bytes
    std::string err;            // standard error bytes
    std::string error;          // why it could not start
};

// Runs argv synchronously, collecting both output streams.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const ProcessOptions& options = {});

// Splits bytes into lines at LF (a CR before it is dropped); no empty last line.
std::vector<std::string> SplitOutputLines(const std::string& bytes);

} // namespace qrl_util
