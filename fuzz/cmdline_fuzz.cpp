// Fuzzes the command line (zvxCmdLine): the input is the argument list, one
// argument per 0 byte, parsed by the toolkit's parser with the program's
// option table and read into the options record as at start-up. Checks the
// number reader against the C library's and that every file request crosses
// to a running instance (its text form) unchanged.
#include "zvx.h"
#include "zvxCmdLine.h"
#include "fuzz_support.h"

#include <wx/cmdline.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "cmdline_fuzz: %s: \"%s\"\n", what, static_cast<const char*>(text.utf8_str()));
    std::abort();
}

// ParseCommandLineNumber against strtoll on plain ASCII: the same value for
// a sign and digits in range, a refusal for anything else.
void CheckNumber(const std::string& bytes)
{
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        return;
    int64_t value = 0;
    const bool ok = ParseCommandLineNumber(text, value);
    bool plain = !bytes.empty();
    size_t i = (!bytes.empty() && (bytes[0] == '+' || bytes[0] == '-')) ? 1 : 0;
    if (i == bytes.size())
        plain = false;
    for (; plain && i < bytes.size(); ++i)
        plain = bytes[i] >= '0' && bytes[i] <= '9';
    if (!plain) {
        if (ok)
            Fail("a text that is no number was read as one", text);
        return;
    }
    errno = 0;
    char* end = nullptr;
    const long long expected = std::strtoll(bytes.c_str(), &end, 10);
    const bool inRange = errno != ERANGE;
    if (ok != inRange)
        Fail("number range differs from strtoll", text);
    if (ok && value != expected)
        Fail("number differs from strtoll", text);
}

// The toolkit decodes arguments leniently: bytes such as F7 82 82 82 become
// a character past U+10FFFF, which names no file (the file-name conversion
// refuses it) and which the request's UTF-8 text form cannot carry either.
bool IsUnicodeText(const wxString& text)
{
    for (wxUniChar c : text) {
        const uint32_t v = c.GetValue();
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
    }
    return true;
}

void CheckRequest(const FileOpenRequest& request)
{
    // The second instance sends the text form; the first reads it back.
    const wxString text = request.ToText();
    const FileOpenRequest back = FileOpenRequest::FromText(text);
    if (!IsUnicodeText(request.path))
        return;
    if (back.path != request.path || back.line != request.line || back.column != request.column)
        Fail("a file request does not cross unchanged", text);
    if (back.ToText() != text)
        Fail("a request's text changes when sent twice", text);
}

// The toolkit's parser asserts on a long option whose first character no
// option name has ("--+", "--="), reading the last character of the empty
// name, and then refuses the option as unknown. The program's start-up logs
// toolkit assertions and goes on, so while the toolkit parses they are let
// through; in the program's own reading they stay fatal.
void IgnoreAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&) {}

class ToolkitParsing {
public:
    ToolkitParsing() : m_previous(wxSetAssertHandler(&IgnoreAssertion)) {}
    ~ToolkitParsing() { wxSetAssertHandler(m_previous); }

private:
    wxAssertHandler_t m_previous;
};

// The parser reports unknown options through the message output, not the
// log: kept off the fuzzer's output.
class QuietOutput : public wxMessageOutput {
public:
    void Output(const wxString&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    delete wxMessageOutput::Set(new QuietOutput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return -1;
    std::vector<std::string> args{"zvx"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty())
        args.push_back(current);
    if (args.size() > 64)
        return -1;

    for (size_t i = 1; i < args.size(); ++i)
        CheckNumber(args[i]);

    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    wxLogNull quiet;
    wxCmdLineParser parser;
    SetUpCommandLine(parser);
    parser.SetCmdLine(static_cast<int>(args.size()), argv.data());
    int parsed = 0;
    {
        ToolkitParsing tolerant;
        parsed = parser.Parse(false);
    }
    if (parsed != 0)
        return 0;

    // The git prompt variable set or not, as the environment decides.
    for (const wxString& gitPrompt : {wxString(), wxString("1")}) {
        CommandLineOptions options;
        const CommandLineOutcome outcome = ReadCommandLine(parser, options, gitPrompt);
        if (!outcome.proceed && outcome.output.empty() && outcome.error.empty())
            Fail("start-up ends without a word", wxString());
        if (!gitPrompt.empty() && !options.files.empty())
            Fail("a git prompt opened files", wxString());
        for (const FileOpenRequest& request : options.files)
            CheckRequest(request);
        if (options.configGiven && !options.configPath.empty() && !options.configPath.StartsWith("/"))
            Fail("the settings path is not absolute", options.configPath);
    }
    return 0;
}
