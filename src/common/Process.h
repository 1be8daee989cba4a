// The one process launcher: an argument array, never a shell command line,
// and an environment given per child (the program's own environment is never
// changed to pass variables to a child).
#pragma once

#include <wx/string.h>

#include <functional>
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
    // Off: the child gets only setEnv, nothing of this program's environment
    // nor of the program-wide child variables.
    bool inheritEnv = true;
    // The child leads a process group of its own (signals to our group,
    // such as a terminal's interrupt, leave it alone).
    bool newProcessGroup = false;
};

struct ProcessResult {
    int exitCode = -1;          // -1 when it could not start or was killed
    bool started = false;
    long pid = 0;               // the child's process id once started
    std::string out;            // standard output bytes
    std::string err;            // standard error bytes
    std::string error;          // why it could not start
};

// Runs argv synchronously, collecting both output streams.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const ProcessOptions& options = {});

// Starts argv without waiting. The result is the child's process id, or 0
// when it could not start (then error, when given, says why). Its output is
// collected on a thread of its own; onEnd, when given, is called there with
// the whole result once the child has ended and both streams are closed.
long StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {},
                  std::function<void(const ProcessResult&)> onEnd = {},
                  std::string* error = nullptr);

// Variables every later child gets on top of this program's environment (a
// per-child setEnv still wins). The program's own environment is never
// changed: setenv while other threads read it is a race.
void SetChildEnvironment(const std::string& name, const std::string& value);
// True and the value when the variable was set through SetChildEnvironment.
bool GetChildEnvironment(const std::string& name, std::string& value);

// Splits a command line into arguments by the usual Unix quoting rules
// (blanks separate; single and double quotes and backslashes group).
std::vector<std::string> SplitCommandLine(const wxString& commandLine);

// The text with the user-info of every URL in it ("scheme://user:pw@host")
// replaced by "***", for log records that must not carry passwords.
wxString RedactCommandLine(const wxString& commandLine);

// Splits bytes into lines at LF (a CR before it is dropped); no empty last line.
std::vector<std::string> SplitOutputLines(const std::string& bytes);
// Output bytes of a program as text: the locale's encoding, else UTF-8,
// else byte for byte.
wxString OutputBytesToText(const std::string& bytes);
// Text as bytes for the system (arguments, variables, paths): the locale's
// encoding, else UTF-8 where the locale cannot hold it.
std::string TextToSystemBytes(const wxString& text);

} // namespace qrl_util
