// The command line: the option table handed to the toolkit's parser and the
// options record filled from its result, with the file requests
// (common/FileOpenRequest.h) that the single-instance channel carries.
#pragma once

#include <wx/string.h>

#include "common/FileOpenRequest.h"

#include <cstdint>
#include <vector>

class wxCmdLineParser;

// The parsed command line.
struct CommandLineOptions {
    bool readOnly = false;
    bool print = false;
    int32_t instanceMode = 0;  // 0 the setting decides, 1 use a running instance, 2 a new one
    bool configGiven = false;
    wxString configPath;
    bool macroGiven = false;
    bool macroExit = false;
    wxString macroName;
    wxString macroFile;
    bool scriptGiven = false;
    bool scriptExit = false;
    wxString scriptFile;
    int32_t macroRepeat = 1;
    std::vector<FileOpenRequest> files;
    bool forceFocus = false;
    bool exitAfterCommand = false;
    wxString gitPrompt;
};

// Gives the parser the program's option table and nothing else.
void SetUpCommandLine(wxCmdLineParser& parser);

// What reading a parsed command line asks of the caller.
struct CommandLineOutcome {
    bool proceed = true;   // false: the start-up ends here
    wxString output;       // for standard output (version, socket name)
    wxString error;        // for standard error (a value that cannot be used)
};

// Fills the options from a successful parse of the table above. The git
// prompt variable is passed in so that callers and tests decide it.
CommandLineOutcome ReadCommandLine(const wxCmdLineParser& parser, CommandLineOptions& options,
                                   const wxString& gitPromptVariable);

// A command-line path made absolute against the working folder (variables,
// "~", "." and ".." resolved); an absolute path is returned unchanged.
wxString MakeCommandLinePathAbsolute(const wxString& path);

// Whole text as a decimal number: an optional sign and digits only. False
// for anything else and for a value outside 64 bits.
bool ParseCommandLineNumber(const wxString& text, int64_t& value);
