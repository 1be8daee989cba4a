// The command line: option table and reading the parse result into the
// options record.
#include "zvx.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <cstdio>
#include <limits>


namespace {

const char kVersionText[] = "zvx - Zavrine Version ";
const char kVersionNumber[] = "21.00.0.0";

// One row of the option table, in the order of the usage text.
struct OptionRow {
    wxCmdLineEntryType kind;
    const char* shortName;
    const char* longName;
    const char* description;
    int flags;
};

// Two rows share each of the long forms "old-instance" and "new-instance";
// the parser finds the first, so the hidden ones answer to their short form.
const OptionRow kOptionTable[] = {
    {wxCMD_LINE_SWITCH, "h", "help", wxTRANSLATE("show this help message"), wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, "v", "version", wxTRANSLATE("show version"), 0},
    {wxCMD_LINE_SWITCH, "ff", "force-focus", wxTRANSLATE("force ZVX to gain focus"), wxCMD_LINE_HIDDEN},
    {wxCMD_LINE_SWITCH, "r", "read-only", wxTRANSLATE("open files in read-only mode"), 0},
    {wxCMD_LINE_SWITCH, "p", "print", wxTRANSLATE("print file"), 0},
    {wxCMD_LINE_SWITCH, "shs", "show-ipc-socket", wxTRANSLATE("show the ipc socket's file location"), 0},
    {wxCMD_LINE_SWITCH, "o", "old-instance", wxTRANSLATE("open file in current instance"), 0},
    {wxCMD_LINE_SWITCH, "foi", "old-instance", wxTRANSLATE("open file in current instance"), wxCMD_LINE_HIDDEN},
    {wxCMD_LINE_SWITCH, "n", "new-instance", wxTRANSLATE("open file in new instance"), 0},
    {wxCMD_LINE_SWITCH, "fni", "new-instance", wxTRANSLATE("open file in new instance"), wxCMD_LINE_HIDDEN},
    {wxCMD_LINE_SWITCH, "", "exit", wxTRANSLATE("Exit application after completing command"), 0},
    {wxCMD_LINE_OPTION, "c", "config", wxTRANSLATE("configuration file to use"), 0},
    {wxCMD_LINE_OPTION, "m", "macro",
     wxTRANSLATE("macro to run: [e,][<number of times to execute>,][<macro name>,]<full path to macro file>"), 0},
    {wxCMD_LINE_OPTION, "s", "script", wxTRANSLATE("script to run: [e,]<script name>"), 0},
    {wxCMD_LINE_PARAM, "", "", wxTRANSLATE("file to open"), wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE},
};

// An optional sign and at least one digit, whatever the size.
bool IsDecimalText(const wxString& text)
{
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (i == text.length())
        return false;
    for (; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

bool IsExitPiece(const wxString& piece)
{
    return piece == "e" || piece == "E";
}

// Splits at the separator; an empty piece between two separators counts,
// nothing follows a final one.
std::vector<wxString> SplitPieces(const wxString& value, wxUniChar separator)
{
    std::vector<wxString> pieces;
    wxString current;
    for (wxUniChar ch : value) {
        if (ch == separator) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.empty())
        pieces.push_back(current);
    return pieces;
}

// Reads the position text that follows "--lc" into a request.
void ReadPosition(const wxString& rest, FileOpenRequest& request)
{
    wxString lineText = rest;
    const int colon = rest.Find(':');
    if (colon != wxNOT_FOUND) {
        lineText = rest.Left(colon);
        if (static_cast<size_t>(colon) + 1 < rest.length()) {
            int64_t column = 0;
            if (ParseCommandLineNumber(rest.Mid(colon + 1), column))
                request.column = column;
        }
    }
    int64_t line = 0;
    if (ParseCommandLineNumber(lineText, line))
        request.line = line;
    // The command line counts from 1, the request from 0.
    if (request.line > 0)
        --request.line;
    if (request.column > 0)
        --request.column;
}

} // namespace

bool ParseCommandLineNumber(const wxString& text, int64_t& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.length())
        return false;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (; i < text.length(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        const uint64_t digit = text[i].GetValue() - '0';
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

wxString MakeCommandLinePathAbsolute(const wxString& path)
{
    if (path.empty())
        return path;
    wxFileName name(path);
    if (name.IsAbsolute())
        return path;
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    return name.GetFullPath();
}

void SetUpCommandLine(wxCmdLineParser& parser)
{
    for (const OptionRow& row : kOptionTable) {
        const wxString description = wxGetTranslation(row.description);
        switch (row.kind) {
        case wxCMD_LINE_SWITCH:
            parser.AddSwitch(row.shortName, row.longName, description, row.flags);
            break;
        case wxCMD_LINE_OPTION:
            parser.AddOption(row.shortName, row.longName, description, wxCMD_LINE_VAL_STRING, row.flags);
            break;
        case wxCMD_LINE_PARAM:
            parser.AddParam(description, wxCMD_LINE_VAL_STRING, row.flags);
            break;
        default:
            break;
        }
    }
}

CommandLineOutcome ReadCommandLine(const wxCmdLineParser& parser, CommandLineOptions& options,
                                   const wxString& gitPromptVariable)
{
    CommandLineOutcome outcome;
    if (parser.Found("exit"))
        options.exitAfterCommand = true;
    if (parser.Found("v")) {
        outcome.output = wxString(kVersionText) + kVersionNumber + "\n";
        outcome.proceed = false;
        return outcome;
    }
    if (parser.Found("ff"))
        options.forceFocus = true;
    if (parser.Found("shs")) {
        const wxString name = ZvxApp::GetIPCSocketName();
        if (name.empty())
            outcome.error = _("No private folder for the single-instance socket could be found.") + "\n";
        else
            outcome.output = name + "\n";
        outcome.proceed = false;
        return outcome;
    }
    if (parser.Found("r"))
        options.readOnly = true;
    if (parser.Found("p"))
        options.print = true;
    if (parser.Found("o") || parser.Found("foi"))
        options.instanceMode = 1;
    if (parser.Found("n") || parser.Found("fni"))
        options.instanceMode = 2;

    wxString value;
    if (parser.Found("c", &value)) {
        options.configGiven = true;
        if (value == "." || value == "..")
            value += "/";
        options.configPath = MakeCommandLinePathAbsolute(value);
    }

    if (parser.Found("m", &value)) {
        options.macroGiven = true;
        const std::vector<wxString> pieces = SplitPieces(value, ',');
        wxString name;
        wxString file;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const wxString& piece = pieces[i];
            if (piece.empty())
                continue;
            int64_t number = 0;
            if (IsExitPiece(piece)) {
                options.macroExit = true;
            } else if (IsDecimalText(piece)) {
                // A count the 32-bit field cannot hold is refused rather
                // than silently cut to another number of runs.
                if (!ParseCommandLineNumber(piece, number) || number < std::numeric_limits<int32_t>::min() ||
                    number > std::numeric_limits<int32_t>::max()) {
                    outcome.error = wxString::Format(_("The macro repeat count %s is out of range."), piece) + "\n";
                    outcome.proceed = false;
                    return outcome;
                }
                options.macroRepeat = static_cast<int32_t>(number);
            } else if (i + 1 < pieces.size()) {
                name = piece;
            } else {
                file = piece;
            }
        }
        options.macroName = name;
        options.macroFile = MakeCommandLinePathAbsolute(file);
    }

    if (parser.Found("s", &value)) {
        options.scriptGiven = true;
        if (value.length() >= 2 && (value[0] == 'e' || value[0] == 'E') && value[1] == ',') {
            options.scriptExit = true;
            value.erase(0, 2);
        }
        options.scriptFile = MakeCommandLinePathAbsolute(value);
    }

    const size_t count = parser.GetParamCount();
    for (size_t i = 0; i < count; ++i) {
        if (!gitPromptVariable.empty()) {
            options.gitPrompt = parser.GetParam(i);
            break;
        }
        FileOpenRequest request;
        request.path = parser.GetParam(i);
        if (i + 1 < count && parser.GetParam(i + 1).StartsWith("--lc")) {
            ++i;
            ReadPosition(parser.GetParam(i).Mid(4), request);
        }
        request.path = MakeCommandLinePathAbsolute(request.path);
        options.files.push_back(request);
    }
    return outcome;
}

void ZvxApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    SetUpCommandLine(parser);
}

bool ZvxApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxString gitPrompt;
    wxGetEnv("CLV_GIT_GCR", &gitPrompt);
    const CommandLineOutcome outcome = ReadCommandLine(parser, m_cmdLine, gitPrompt);
    if (!outcome.output.empty()) {
        fputs(outcome.output.utf8_str(), stdout);
        fflush(stdout);
    }
    if (!outcome.error.empty()) {
        fputs(outcome.error.utf8_str(), stderr);
        fflush(stderr);
    }
    return outcome.proceed;
}
